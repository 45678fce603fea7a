// Fixtures of the presentation tests: frame tables, pictures and language files written byte for
// byte into a temporary package, and fresh presentation singletons over a Recording renderer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/DataTestUtil.h"
#include "engine/GlyphCache.h"
#include "engine/Image.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace rendertest {

inline void PutBE16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  out->push_back(static_cast<uint8_t>(v & 0xFF));
}

inline void PutLE32(std::vector<uint8_t>* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

// One entry of a ".ani" frame table. The optional groups are written when their flag is set.
struct AniFrame {
  int x = 0, y = 0, width = 0, height = 0, centerX = 0, centerY = 0;
  int flags = 0;
  int group1[4] = {0, 0, 0, 0};  // rotateX, rotateY and two more (flag 0x01)
  int group2[4] = {0, 0, 0, 0};  // flag 0x10
};

inline void PutAniFrame(std::vector<uint8_t>* out, const AniFrame& f) {
  out->push_back(static_cast<uint8_t>(f.flags));
  for (int v : {f.x, f.y, f.width, f.height, f.centerX, f.centerY}) PutBE16(out, v);
  if (f.flags & 0x01)
    for (int v : f.group1) PutBE16(out, v);
  if (f.flags & 0x10)
    for (int v : f.group2) PutBE16(out, v);
}

// A whole frame table: big-endian count, then the entries.
inline std::vector<uint8_t> AniBytes(const std::vector<AniFrame>& frames) {
  std::vector<uint8_t> out;
  PutBE16(&out, static_cast<int>(frames.size()));
  for (const AniFrame& f : frames) PutAniFrame(&out, f);
  return out;
}

// A language file: little-endian count, then id, length and bytes of each text.
inline std::vector<uint8_t> LanBytes(const std::vector<std::string>& texts) {
  std::vector<uint8_t> out;
  PutLE32(&out, static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    PutLE32(&out, static_cast<int32_t>(i + 1));
    PutLE32(&out, static_cast<int32_t>(texts[i].size()));
    out.insert(out.end(), texts[i].begin(), texts[i].end());
  }
  return out;
}

// Writes a PNG of one colour into the package under `name` (with its extension).
inline void WritePicture(const std::string& name, int width, int height, uint32_t rgba = 0xFFFFFFFFu) {
  const std::filesystem::path path = std::filesystem::path(engine::Files::GetPackageRoot()) / name;
  std::filesystem::create_directories(path.parent_path());
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (int c = 0; c < 4; ++c) pixels[i + c] = static_cast<uint8_t>(rgba >> (24 - 8 * c));
  ASSERT_TRUE(engine::WritePng(path.string().c_str(), pixels.data(), width, height)) << name;
}

// A fresh g_Grp drawing into a Recording renderer, g_Font and g_Sound over the null audio, an
// empty package folder and Korean as the language.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetAudio(&audio);
    g_Korean = 1;
    g_ProcTimer = 0;
    ResetRenderGlobals(&renderer);
    renderer.BeginFrame();
  }
  void TearDown() override {
    ResetRenderGlobals(nullptr);
    engine::GlyphCache::Release(renderer);
    engine::SetAudio(nullptr);
    g_Korean = 1;
  }

  // Writes "name.ani" and "name.png" (the picture big enough for every frame).
  void WriteSheet(const std::string& name, const std::vector<AniFrame>& frames, int picWidth = 256,
                  int picHeight = 256) {
    package.Write(name + ".ani", AniBytes(frames));
    WritePicture(name + ".png", picWidth, picHeight);
  }

  std::vector<engine::DrawRecord> Quads() const {
    std::vector<engine::DrawRecord> quads;
    for (const engine::DrawRecord& r : renderer.GetLog())
      if (r.kind == engine::DrawKind::kQuad) quads.push_back(r);
    return quads;
  }

  TempPackage package;
  engine::RecordingRenderer renderer;
  engine::NullAudio audio;
};

}  // namespace rendertest
