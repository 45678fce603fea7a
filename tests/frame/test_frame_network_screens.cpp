// Real pixels of the network controller's screens over the running game: the lost-connection
// box, the wait veil with its spinner and the arena matching screen, drawn through GLES2
// offscreen. With EV_SCREENSHOT_DIR set the pictures are written there as PNG files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "net/CNetWorkCtrl.h"
#include "render/CQuestBox.h"

namespace frametest {
namespace {

// The mean brightness (0..255) of a rectangle in game coordinates.
int Brightness(testsupport::HeadlessApp& app, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!app.ReadPixels(&rgba, &w, &h) || w <= 0 || h <= 0) return -1;
  long sum = 0, n = 0;
  for (int gy = y0; gy < y1; ++gy) {
    for (int gx = x0; gx < x1; ++gx) {
      const int px = gx * w / 800;
      const int py = gy * h / 480;  // rows come top first
      const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4;
      sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3;
      ++n;
    }
  }
  return static_cast<int>(sum / n);
}

void Shot(testsupport::HeadlessApp& app, const char* name) {
  const char* dir = std::getenv("EV_SCREENSHOT_DIR");
  if (dir != nullptr) {
    EXPECT_TRUE(app.SaveScreenshot(std::string(dir) + "/" + name));
  }
}

using NetworkScreens = FrameTest;

TEST_F(NetworkScreens, TheErrorBoxTheWaitVeilAndTheMatchingScreen) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  MakeApp(settings);
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  LaunchReady();
  app->Step(120);
  ASSERT_NE(g_NetWorkCtrl, nullptr);

  // A connection lost with a request pending: the box with its message over a darkened scene.
  g_NetWorkCtrl->m_TotalPacketPt = 1;
  g_NetWorkCtrl->m_ConnState = kConnLost;
  app->Step(12);  // the box has opened
  ASSERT_NE(g_NetWorkBox, nullptr);
  EXPECT_STREQ(g_NetWorkBox->boxText, "ERROR1 CONNECT");
  EXPECT_GT(Brightness(*app, 230, 100, 570, 380), 20) << "the box is drawn";
  Shot(*app, "network-error-box.png");
  app->Tap(400, 240);
  EXPECT_EQ(g_NetWorkBox, nullptr);
  g_NetWorkCtrl->m_TotalPacketPt = 0;

  // Waiting for an answer: the veil and the spinner.
  app->Step(2);
  const int scene = Brightness(*app, 0, 300, 800, 480);
  g_NetWorkCtrl->m_WaitCnt = 1;
  app->Step(2);
  EXPECT_LT(Brightness(*app, 0, 300, 800, 480), scene / 2) << "the veil darkens the scene";
  EXPECT_GT(Brightness(*app, 306, 210, 494, 230), Brightness(*app, 100, 210, 290, 230) + 10) << "the spinner";
  Shot(*app, "network-wait.png");
  g_NetWorkCtrl->m_WaitCnt = 0;

  // The arena matching screen: black, the picture and the spinner, the cancel button.
  g_NetWorkCtrl->m_MatchState = kMatchWaiting;
  app->Step(2);
  EXPECT_GT(Brightness(*app, 660, 380, 760, 460), 20) << "the cancel button";
  EXPECT_LT(Brightness(*app, 0, 0, 100, 60), 5) << "the screen is black around it";
  Shot(*app, "network-matching.png");
  g_NetWorkCtrl->m_MatchState = kMatchHidden;
}

}  // namespace
}  // namespace frametest
