// The title scene: the waiting line's blink, the download box's states and their touches, the
// lobby asked for at once when there are no pictures, the close corner and the pictures' links.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "engine/RecordingRenderer.h"
#include "frame/CTitle.h"
#include "frame/HostBanner.h"
#include "lobby/LobbyGlobals.h"
#include "net/CHttpCtrl2.h"
#include "save/CFileManager.h"

namespace frametest {
namespace {

class Title : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    title = dynamic_cast<CTitle*>(g_Proc);
    g_FileManager->m_bUploadChecked = 1;
    app->Host().RegisterMethod("OpenSite", "([B)V", [this](engine::HostArgs args) {
      opened.emplace_back(engine::ArgBytes(args, 0));
      return engine::HostValue{};
    });
  }

  // The title's own drawing of one frame, with the frame loop's other layers unchanged.
  int TitleQuads() {
    app->Recording()->BeginFrame();
    title->Draw();
    int n = 0;
    for (const engine::DrawRecord& r : app->Recording()->GetLog()) n += r.kind == engine::DrawKind::kQuad;
    return n;
  }

  bool LobbyAsked() const { return NextState == kSceneLobby; }

  // Pictures ready: the advertisement is loaded and the service answered with two pictures.
  void PicturesShown() {
    g_LoadBanner = 1;
    g_HttpCtrl->m_UID = 3;
    g_HttpCtrl->m_BannerCnt = 2;
    std::strcpy(g_HttpCtrl->m_BannerAddr[0], "http://127.0.0.1/first");
    std::strcpy(g_HttpCtrl->m_BannerAddr[1], "http://127.0.0.1/second");
  }

  CTitle* title = nullptr;
  std::vector<std::string> opened;
};

TEST_F(Title, WithoutAnAdvertisementTheWaitingLineBlinksAndTouchesDoNothing) {
  g_LoadBanner = 0;
  g_HttpCtrl->m_UID = 3;
  g_ProcTimer = 20;  // a frame of the line's dark half
  const int dark = TitleQuads();
  int lit = 0;
  for (int frame = 0; frame < 32; ++frame) {
    g_ProcTimer = frame;
    lit += TitleQuads() > dark ? 1 : 0;
  }
  EXPECT_EQ(lit, 16);
  title->TouchIn(400, 240);
  title->TouchIn(770, 20);
  EXPECT_FALSE(LobbyAsked());
  EXPECT_TRUE(opened.empty());
}

TEST_F(Title, WithTheAccountAndNoPicturesTheLobbyIsAskedForWithoutATouch) {
  g_LoadBanner = 1;
  g_HttpCtrl->m_UID = -1;
  TitleQuads();
  EXPECT_FALSE(LobbyAsked());  // the service has not answered yet
  g_HttpCtrl->m_UID = 0;
  TitleQuads();
  EXPECT_TRUE(LobbyAsked());
}

TEST_F(Title, TheDownloadBoxAnswersEachStateAndIgnoresTouchesWhileDownloading) {
  const int plain = TitleQuads();
  struct Case {
    int state, after;
  };
  const Case cases[] = {{kUploadOffer, kUploadDownloading},
                        {kUploadDownloading, kUploadDownloading},
                        {kUploadDownloaded, 0},
                        {kUploadDownloadFailed, kUploadOffer},
                        {2, 2}};  // the lobby's upload states are not the title's
  PicturesShown();
  for (const Case& c : cases) {
    g_UploadDataState = c.state;
    if (c.state > 4) {
      EXPECT_GE(TitleQuads(), plain + 20 * 12) << c.state;  // the box of 20 x 12 cells
    }
    const int jobsBefore = g_FileManager->m_JobCnt;
    title->TouchIn(400, 240);
    EXPECT_EQ(g_UploadDataState, c.after) << c.state;
    EXPECT_FALSE(LobbyAsked()) << c.state;
    // Only the touch on the offer starts the download: the loads of 1 to 11 and its end.
    EXPECT_EQ(g_FileManager->m_JobCnt - jobsBefore, c.state == kUploadOffer ? 12 : 0) << c.state;
  }
  // Until the upload marker has been read the box is not shown.
  g_FileManager->m_bUploadChecked = 0;
  g_UploadDataState = kUploadOffer;
  EXPECT_LT(TitleQuads(), plain + 20 * 12);
  g_UploadDataState = 0;
}

TEST_F(Title, TheCloseCornerLeavesAndTheRestIsOfferedToThePictures) {
  PicturesShown();
  struct Case {
    int x, y;
    const char* link;  // the link opened, or none: the lobby is asked for
  };
  const Case cases[] = {
      {760, 20, nullptr},                    // the close corner, over nothing else
      {760, 60, nullptr},                    // below the corner: offered to the pictures, none hit
      {160, 100, nullptr},                   // just left of the pictures
      {161, 100, "http://127.0.0.1/first"},  // the first picture (y 0..239)
      {639, 479, "http://127.0.0.1/second"},
      {400, 241, "http://127.0.0.1/second"},  // the second lies below 240
  };
  for (const Case& c : cases) {
    opened.clear();
    NextState = kNoNextState;
    title->TouchIn(c.x, c.y);
    if (c.link != nullptr) {
      EXPECT_EQ(opened, std::vector<std::string>{c.link}) << c.x << "," << c.y;
      EXPECT_FALSE(LobbyAsked()) << c.x << "," << c.y;
    } else {
      EXPECT_TRUE(opened.empty()) << c.x << "," << c.y;
      EXPECT_TRUE(LobbyAsked()) << c.x << "," << c.y;
    }
  }
  NextState = kNoNextState;
}

}  // namespace
}  // namespace frametest
