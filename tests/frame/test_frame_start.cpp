// The start of the game: the black phase and the host's readiness answer, the login failure, and
// the order of scenes from the intro load to the title.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "data/DataFileCtrl.h"
#include "engine/RecordingRenderer.h"
#include "engine/RunSummary.h"
#include "frame/CLoadManager.h"
#include "frame/CTitle.h"
#include "frame/FrameGlobals.h"
#include "render/Font.h"

namespace frametest {
namespace {

int CountHostCalls(testsupport::HeadlessApp& app, const std::string& name) {
  int n = 0;
  for (const engine::HostCallRecord& r : app.Host().GetCallLog())
    if (r.direction == engine::HostCallRecord::Direction::ToHost && r.name == name) ++n;
  return n;
}

// Only a full-screen black fill was drawn in the last frame.
bool FrameIsOnlyBlack(testsupport::HeadlessApp& app) {
  const auto& log = app.Recording()->GetLog();
  if (log.size() != 1 || log[0].kind != engine::DrawKind::kFillRect) return false;
  const engine::DrawRecord& r = log[0];
  return r.width == 800 && r.height == 480 && r.color.r == 0 && r.color.g == 0 && r.color.b == 0 &&
         r.color.a == 1;
}

using FrameStart = FrameTest;

TEST_F(FrameStart, StaysBlackUntilTheHostIsReadyAndAsksEvery61Frames) {
  MakeApp();
  app->ScriptHostMethod("ReadyGoogle", "()I",
                        {engine::HostValue::Int(0), engine::HostValue::Int(7), engine::HostValue::Int(1)});
  app->Launch(CreateApplication());
  for (int frame = 1; frame <= 3 * kBlackFrames; ++frame) {
    app->Step();
    ASSERT_TRUE(FrameIsOnlyBlack(*app)) << "frame " << frame;
    ASSERT_EQ(CountHostCalls(*app, "ReadyGoogle"), frame / kBlackFrames) << "frame " << frame;
  }
  EXPECT_EQ(g_StartBlack, 0);
  EXPECT_EQ(g_ProcTimer, 0);
  // The first frame after the phase runs the loading scene.
  app->Step();
  EXPECT_FALSE(FrameIsOnlyBlack(*app));
  EXPECT_EQ(CountHostCalls(*app, "ReadyGoogle"), 3);
}

TEST_F(FrameStart, HostWithoutTheReadyMethodNeverLeavesTheBlackPhase) {
  MakeApp();
  app->Launch(CreateApplication());
  app->Step(4 * kBlackFrames);
  EXPECT_EQ(g_StartBlack, 1);
  EXPECT_TRUE(FrameIsOnlyBlack(*app));
  EXPECT_EQ(g_ProcState, kSceneStart);
}

TEST_F(FrameStart, IntroLoadRunsOneStepThenTheTitleLoadTakes21Frames) {
  LaunchReady();
  ASSERT_NE(dynamic_cast<CLoadManager*>(g_Proc), nullptr);
  EXPECT_EQ(g_ProcState, kSceneStart);
  app->Step();  // the intro step; at the end of this frame the title is switched to
  EXPECT_EQ(g_ProcState, kSceneTitle);
  auto* load = dynamic_cast<CLoadManager*>(g_Proc);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->GetStep(), 0);
  EXPECT_EQ(StepUntil<CTitle>(), 21);
  EXPECT_TRUE(app->LogContains("NEXT SET 1"));
}

TEST_F(FrameStart, ReadyWithoutLoginShowsTheFailureBoxAndATouchEnds) {
  MakeApp();
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(2)});
  // A service that holds none of the files and stores every one, answering a frame later.
  app->Host().RegisterMethod("LoadGoogle", "([B)V", [this](engine::HostArgs) {
    app->Host().Post("SendLoadResult", {engine::HostValue::Int(2), engine::HostValue::Bytes("")});
    return engine::HostValue();
  });
  app->Host().RegisterMethod("SaveGoogle", "([B[B)I", [this](engine::HostArgs) {
    app->Host().Post("SendSaveResult", {engine::HostValue::Int(1)});
    return engine::HostValue::Int(1);
  });
  app->Launch(CreateApplication());
  app->Step(kBlackFrames);
  EXPECT_EQ(g_StartBlack, 0);
  // The marker job was dropped with the queue, so the save manager stays in cloud mode and
  // sends one job a frame to the service: the title comes, only a little later.
  ASSERT_GT(StepUntil<CTitle>(), 0);
  // The box of sheet 77 is drawn over the scene: 20 x 12 tiles of 19 pixels from (210, 145).
  int boxTiles = 0;
  for (const engine::DrawRecord& r : app->Recording()->GetLog())
    if (r.kind == engine::DrawKind::kQuad) ++boxTiles;
  EXPECT_GE(boxTiles, 20 * 12);
  EXPECT_FALSE(engine::Director::Get().IsEnding());
  app->TouchDown(0, 400, 300);
  app->Step();
  EXPECT_TRUE(engine::Director::Get().IsEnding());
}

TEST_F(FrameStart, TheSummaryNamesTheScene) {
  LaunchReady();
  StepUntil<CTitle>();
  EXPECT_NE(engine::FormatSummary().find("scene=1"), std::string::npos) << engine::FormatSummary();
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// Hangul syllables and letters in UTF-8 start with 0xEA..0xED or 0xE3 0x84..0x86.
bool HasHangul(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    if ((*p >= 0xEA && *p <= 0xED) || (*p == 0xE3 && p[1] >= 0x84 && p[1] <= 0x86)) return true;
  return false;
}

TEST_F(FrameStart, AnEnglishStartShowsNoKoreanOnTheLoadingScreenOrTheLoginBox) {
  MakeApp();
  app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes("en")});
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(2)});
  app->Launch(CreateApplication());
  app->Step(kBlackFrames + 30);
  ASSERT_EQ(g_Korean, 0);
  // The status lines of the title load, its blinking server line, and the login-failure box.
  for (int id : {165, 233, 362, 363, 364, 365}) {
    const char* text = g_Font->GetString(id);
    EXPECT_STRNE(text, "") << id;
    EXPECT_FALSE(HasHangul(text)) << id << ": " << text;
  }
}

}  // namespace
}  // namespace frametest
