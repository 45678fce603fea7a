// A host bridge for the stand-in host's tests: every entry point the host posts is answered by a
// recorder, so a test reads the host's calls as "name(args)" lines in delivery order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GlyphCache.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/RecordingRenderer.h"
#include "host/desktop/HostServices.h"

namespace hosttest {

// "SetLoadBanner(1)", "SendLoadResult(2,'')", "nativeNotifyFinish()".
inline std::string Describe(std::string_view name, engine::HostArgs args) {
  std::string out(name);
  out += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ',';
    if (args[i].IsInt()) out += std::to_string(args[i].AsInt());
    if (args[i].IsBytes()) out += "'" + std::string(args[i].AsBytes()) + "'";
  }
  out += ')';
  return out;
}

class RecordingBridge {
 public:
  static constexpr const char* kEntries[] = {
      "SendGooglInfo",  "SetLoadBanner",  "startAD",  "endAD",       "SkippAd",          "UnableAD",
      "SendSaveResult", "SendLoadResult", "setpause", "SetUserData", "FaceBookLoginSet", "nativeNotifyFinish",
  };

  RecordingBridge() {
    for (const char* name : kEntries) {
      bridge.SetEntryPoint(name, [this, name](engine::HostArgs args) {
        delivered.push_back(Describe(name, args));
        return engine::HostValue();
      });
    }
    m_previousSink = engine::SetLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  // The fonts the host's labels opened are closed with the test.
  ~RecordingBridge() {
    engine::FontFaces::Reset();
    engine::SetLogSink(m_previousSink);
  }

  // The entry-point calls delivered since the last Take, cleared.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(delivered);
    return out;
  }

  // Frames as the desktop loop runs them: the host's timers, then delivery between frames.
  void Frames(desktop::HostServices& host, int count) {
    for (int i = 0; i < count; ++i) {
      host.Tick();
      bridge.Deliver();
    }
  }

  bool LogMentions(std::string_view text) const {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  engine::HostBridge bridge;
  std::vector<std::string> delivered;
  std::vector<std::string> lines;

 private:
  engine::LogSink m_previousSink;
};

// A recording renderer whose glyph atlases are dropped with it, so a later renderer at the same
// address starts with a fresh cache.
struct ScopedRenderer {
  ~ScopedRenderer() { engine::GlyphCache::Release(renderer); }
  engine::RecordingRenderer renderer;
};

}  // namespace hosttest
