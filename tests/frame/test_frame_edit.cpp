// The shared edit box: what each change copies into the input texts for the form being filled,
// what the end of an edit tells the scene, and where the box is put.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "engine/TextEntryBox.h"
#include "frame/CTitle.h"
#include "frame/EditInput.h"
#include "net/NetGlobals.h"

namespace frametest {
namespace {

class FrameEdit : public FrameTest {
 protected:
  // The recording scene replaces the title, so whatever the edit box sends to the current scene
  // lands in `calls`. The cast gives null for a node of another type, which the assert turns into
  // a failed setup.
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    InstallRecordingScene();
    box = dynamic_cast<engine::TextEntryBox*>(GetEditBoxNode());
    ASSERT_NE(box, nullptr);
  }

  // Form and field are chosen before the box is enabled, so its first change is already filed
  // under them.
  void Open(int type, int pos) {
    g_InputType = type;
    g_InputPos = pos;
    SetEditEnable(true, true);
  }

  engine::TextEntryBox* box = nullptr;
};

TEST_F(FrameEdit, StartsHiddenAndEmpty) {
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(g_InputState, 0);
  Open(kInputLogin, kInputPosID);
  EXPECT_TRUE(box->IsVisible());
  EXPECT_TRUE(box->IsOpen());
  EXPECT_EQ(g_InputState, 1);
}

TEST_F(FrameEdit, LoginFormFillsTheFieldBeingTypedAndReportsTheEnd) {
  Open(kInputLogin, kInputPosID);
  box->HandleTextInput("kim");
  EXPECT_STREQ(g_TmpNickName, "kim");
  EXPECT_STREQ(g_strInputID, "kim");
  EXPECT_STREQ(g_strInputPass, "");
  box->Close();
  // The 1 reports an end with text in the box, followed by the field's position; an empty end
  // sends 0 there.
  EXPECT_EQ(CallsOf(calls, "SendMess"),
            (std::vector<SceneCall>{{"SendMess", kMessEditDone, 1, kInputPosID, 0}}));
  EXPECT_FALSE(box->IsVisible());

  calls.clear();
  Open(kInputLogin, kInputPosPassword);
  box->HandleTextInput("pw");
  EXPECT_STREQ(g_strInputPass, "pw");
  EXPECT_STREQ(g_strInputID, "kim");
}

TEST_F(FrameEdit, EmptyEndKeepsTheBoxUpAndSaysSo) {
  // Only the state number changes: g_Proc is still the recording scene, so the message can be
  // checked.
  g_ProcState = kSceneLobby;
  Open(7, 0);
  box->HandleTextInput("a");
  EXPECT_EQ(g_NickButtonSet, 1);
  box->HandleKey(engine::Key::kBackspace);
  EXPECT_EQ(g_NickButtonSet, 0);
  box->Close();
  EXPECT_EQ(CallsOf(calls, "SendMess"), (std::vector<SceneCall>{{"SendMess", kMessEditDone, 0, 0, 0}}));
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(g_NickButtonSet, 0);
}

TEST_F(FrameEdit, GiftCodeEndingEmptyLeavesTheBoxOpenAndSendsNothing) {
  Open(kInputGiftCode, 0);
  box->Close();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_TRUE(CallsOf(calls, "SendMess").empty());

  // The check above covers visibility only; the second edit opens the box again before typing.
  box->Open();
  box->HandleTextInput("GIFT-2026");
  box->Close();
  EXPECT_STREQ(g_strInputEmail, "GIFT-2026");
  EXPECT_FALSE(box->IsVisible());
  EXPECT_TRUE(CallsOf(calls, "SendMess").empty());
}

TEST_F(FrameEdit, PositionsAreGameCoordinates) {
  SetEditPos(120, 50);
  EXPECT_FLOAT_EQ(box->GetX(), 120.f);
  // The y axis is flipped over a height of 480: 480 - 50 = 430, while x passes through.
  EXPECT_FLOAT_EQ(box->GetY(), 430.f);
  DestroyEdit();
  // The box is moved off screen but still exists, so the pointer can be read.
  EXPECT_FLOAT_EQ(box->GetX(), -1000.f);
  EXPECT_FLOAT_EQ(box->GetY(), -1000.f);
}

}  // namespace
}  // namespace frametest
