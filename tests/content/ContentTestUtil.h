// The content check's fixture: the generated pack as the package folder (EV_CONTENT_DIR), read
// back through the game's own readers, with a Recording renderer for the sheets.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/DataFileCtrl.h"
#include "engine/Files.h"
#include "engine/RecordingRenderer.h"
#include "render/Graphics.h"

namespace contenttest {

inline std::string PackRoot() {
  const char* dir = std::getenv("EV_CONTENT_DIR");
  return dir ? dir : "";
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(PackRoot().empty()) << "EV_CONTENT_DIR names the generated pack";
    m_oldRoot = engine::Files::GetPackageRoot();
    engine::Files::SetPackageRoot(PackRoot());
    ASSERT_TRUE(engine::Files::PackageFileExists("text/kor.lan")) << "no pack at " << PackRoot();
    m_graphics.SetRenderer(&m_renderer);
    g_Korean = 1;
  }
  void TearDown() override {
    for (int slot = 0; slot < kSheetSlotCount; ++slot) m_graphics.UnloadSprite(slot);
    m_graphics.SetRenderer(nullptr);
    engine::Files::SetPackageRoot(m_oldRoot);
    g_Korean = 1;
  }

  engine::RecordingRenderer m_renderer;
  Graphics m_graphics;
  std::string m_oldRoot;
};

// The screen rectangle a frame covers when drawn at (x, y) without scaling.
struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

inline Box FrameBox(const SpriteFrame& f, int x, int y) {
  return {x - f.centerX, y - f.centerY, x - f.centerX + f.width, y - f.centerY + f.height};
}

inline bool Contains(const Box& outer, const Box& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace contenttest
