// The test harness: a headless app over the Recording renderer with a fake clock, a fake host
// (scripted answers and the bridge's call log), a fake HTTP client, the null audio back end,
// touch injection (several fingers), frame stepping, captured log lines and the draw log. An
// opt-in GLES2 offscreen mode gives real pixels and PNG screenshots.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FakeHttpClient.h"
#include "engine/HostBridge.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "engine/Touch.h"

namespace engine {
class GlWindow;
class GlesRenderer;
}  // namespace engine

namespace testsupport {

class HeadlessApp {
 public:
  struct Settings {
    bool gles = false;       // draw through GLES2 offscreen instead of the Recording renderer
    std::string contentDir;  // package root; empty: $EV_CONTENT_DIR, else none
    std::string saveDir;     // writable folder; empty: a fresh temporary folder
    time_t startTime = 1767225600;
  };

  HeadlessApp();
  explicit HeadlessApp(const Settings& settings);
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // Runs an application delegate as the desktop host would; the game's is CreateApplication(),
  // which the caller passes so that the harness itself needs nothing but the platform layer.
  void Launch(std::unique_ptr<engine::Application> app);
  // Or drive the director with a callback of the test's own.
  void SetFrameCallback(std::function<void()> callback);

  // Steps frames; the fake clock advances 1/60 s per frame (1000/60 ms, rounded per frame so
  // that 60 frames make exactly one second).
  void Step(int frames = 1);
  uint64_t Frame() const;

  // Touches in game coordinates (origin top-left, y down), delivered at the next frame.
  void TouchDown(int id, float x, float y);
  void TouchMove(int id, float x, float y);
  void TouchUp(int id, float x, float y);
  // A tap: down, one frame, up, one frame.
  void Tap(float x, float y, int id = 0);
  // A set of several fingers at once, in engine space as the engine delivers them.
  void TouchSet(engine::Director::TouchPhase phase, const std::vector<engine::Touch>& touches);

  engine::FakeClock& Clock() { return m_clock; }
  engine::FakeHttpClient& Http() { return m_http; }
  engine::NullAudio& Audio() { return m_audio; }
  engine::HostBridge& Host();
  engine::Renderer& Renderer();
  // Only in the Recording mode.
  engine::RecordingRenderer* Recording() { return m_recording.get(); }

  // Scripted host: a method answering with the next value of `answers` (the last one repeats).
  void ScriptHostMethod(const std::string& name, const std::string& signature,
                        std::vector<engine::HostValue> answers);

  // Captured log lines since the start (or the last ClearLog).
  const std::vector<std::string>& LogLines() const { return m_log; }
  bool LogContains(std::string_view text) const;
  void ClearLog() { m_log.clear(); }

  // GLES2 mode only: the last frame's pixels, and a PNG of them.
  bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height);
  bool SaveScreenshot(const std::string& path);

  const std::string& SaveDir() const { return m_saveDir; }
  // Asked for GLES2 but no context could be made (the test should skip its pixel checks).
  bool GlesUnavailable() const { return m_glesUnavailable; }

 private:
  void Init(const Settings& settings);

  engine::FakeClock m_clock;
  engine::FakeHttpClient m_http;
  engine::NullAudio m_audio;
  std::unique_ptr<engine::RecordingRenderer> m_recording;
  std::unique_ptr<engine::GlWindow> m_window;
  std::unique_ptr<engine::GlesRenderer> m_gles;
  std::unique_ptr<engine::Application> m_app;
  std::vector<std::string> m_log;
  std::string m_saveDir;
  bool m_ownSaveDir = false;
  int m_millisRemainder = 0;
  bool m_glesUnavailable = false;
};

}  // namespace testsupport
