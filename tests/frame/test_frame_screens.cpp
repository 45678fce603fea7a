// Real pixels of the start: the black phase, then the title's loading screen, drawn through
// GLES2 offscreen. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FrameTestUtil.h"

namespace frametest {
namespace {

// The share of pixels that are not black, in percent.
int LitPercent(testsupport::HeadlessApp& app) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!app.ReadPixels(&rgba, &w, &h) || w <= 0 || h <= 0) return -1;
  long lit = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] > 8 || rgba[i + 1] > 8 || rgba[i + 2] > 8) ++lit;
  return static_cast<int>(lit * 100 / (static_cast<long>(w) * h));
}

using FrameScreens = FrameTest;

TEST_F(FrameScreens, BlackStartThenTheTitleLoadingScreen) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  MakeApp(settings);
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
  app->Launch(CreateApplication());
  app->Step(30);
  EXPECT_EQ(LitPercent(*app), 0);
  app->Step(60);  // frame 90: the title is loading
  EXPECT_GT(LitPercent(*app), 50);
}

}  // namespace
}  // namespace frametest
