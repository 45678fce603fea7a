// Buttons of the control table: a click arrives once and soon after the release, a press that
// leaves the button gives nothing, the lower record wins an overlap, click areas and the modal
// filters decide who takes a touch.
#include <vector>

#include "test_uictrl_util.h"

namespace {

using uitest::Call;
using uitest::g_Messages;
using uitest::UITest;

constexpr int kId = 7;
constexpr int kX = 100, kY = 100;  // the button covers (100, 100) to (200, 140)
constexpr int kInX = 150, kInY = 120;

TEST_F(UITest, AClickIsSentOnceWithinThreeFramesOfTheRelease) {
  g_Sound->Load(42, "click");
  audio.ClearCalls();
  MakeButton(*table, kId, kX, kY);
  ASSERT_TRUE(table->TouchIn(kInX, kInY));
  EXPECT_EQ(table->GetState(kId), kButtonPressed);
  EXPECT_EQ(audio.CountCalls("PlayEffect"), 1);

  // Held for a while: the press shrinks the button and sends nothing.
  for (int f = 0; f < 10; ++f) table->Process();
  EXPECT_TRUE(g_Messages.empty());

  table->TouchOut(kInX, kInY);
  EXPECT_EQ(table->GetState(kId), kButtonReleasedInside);
  EXPECT_LE(StepUntilMessage(*table, 3), 3);
  ASSERT_EQ(g_Messages.size(), 1u);
  EXPECT_EQ(g_Messages[0], (Call{{0, kId, kEventClick, 0}}));
  EXPECT_EQ(table->GetState(kId), kButtonIdle);
  for (int f = 0; f < 20; ++f) table->Process();
  EXPECT_EQ(g_Messages.size(), 1u);
}

TEST_F(UITest, APressThatLeavesTheButtonSendsNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> moves;
    int releaseX, releaseY;
  };
  const Case cases[] = {
      {"dragged out and released outside", {{kInX, kInY + 5}, {kInX, 300}}, kInX, 300},
      {"dragged out and back in", {{kInX, 300}, {kInX, kInY}}, kInX, kInY},
      {"released outside without a move", {}, 250, kInY},
      {"released on the edge", {}, kX, kInY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_Messages.clear();
    table = std::make_unique<CUICtrl>();
    MakeButton(*table, kId, kX, kY);
    ASSERT_TRUE(table->TouchIn(kInX, kInY));
    for (const auto& [x, y] : c.moves) table->TouchMove(x, y);
    table->TouchOut(c.releaseX, c.releaseY);
    EXPECT_EQ(table->GetState(kId), kButtonReleasedOutside);
    for (int f = 0; f < 10; ++f) table->Process();
    EXPECT_TRUE(g_Messages.empty());
    EXPECT_EQ(table->GetState(kId), kButtonIdle);
  }
}

TEST_F(UITest, TheLowerRecordTakesATouchOnOverlappingButtons) {
  MakeButton(*table, 30, kX, kY);
  MakeButton(*table, 20, kX + 50, kY);
  ASSERT_TRUE(table->TouchIn(kInX + 20, kInY));
  EXPECT_EQ(table->GetState(30), kButtonPressed);
  EXPECT_EQ(table->GetState(20), kButtonIdle);
  table->TouchOut(kInX + 20, kInY);
  for (int f = 0; f < 5; ++f) table->Process();

  // The record order counts, not the id: a new control fills the freed first record.
  table->Destroy(30);
  MakeButton(*table, 40, kX, kY);
  EXPECT_EQ(table->GetSlotIndex(40), 0);
  ASSERT_TRUE(table->TouchIn(kInX + 20, kInY));
  EXPECT_EQ(table->GetState(40), kButtonPressed);
  EXPECT_EQ(table->GetState(20), kButtonIdle);

  // A pressed button does not take a second touch; the one below it does.
  ASSERT_TRUE(table->TouchIn(kInX + 20, kInY));
  EXPECT_EQ(table->GetState(20), kButtonPressed);
}

TEST_F(UITest, TouchesMustLieStrictlyInsideTheFrameAndInsideAClickArea) {
  struct Case {
    int x, y;
    bool taken;
  };
  MakeButton(*table, kId, kX, kY);
  table->SetMergy(kId, 10, 0);  // the picture, and with it the touch rectangle, moves right
  for (const Case& c : {Case{110, 120, false}, Case{111, 120, true}, Case{209, 139, true},
                        Case{210, 120, false}, Case{150, 100, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(table->TouchIn(c.x, c.y), c.taken);
    table->SetState(kId, kButtonIdle);
  }

  // With a click area the press must also fall in it, edges included.
  table->SetClickArea(kId, 150, 110, 20, 10);
  for (const Case& c :
       {Case{149, 115, false}, Case{150, 110, true}, Case{170, 120, true}, Case{171, 120, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(table->TouchIn(c.x, c.y), c.taken);
    table->SetState(kId, kButtonIdle);
  }
  // The release only looks at the frame.
  ASSERT_TRUE(table->TouchIn(160, 115));
  table->TouchOut(200, 130);
  EXPECT_EQ(table->GetState(kId), kButtonReleasedInside);

  // Disabled buttons and buttons without a picture take nothing.
  table->SetState(kId, kButtonIdle);
  table->SetEnable(kId, 0);
  EXPECT_FALSE(table->TouchIn(160, 115));
  table->Create(kUITypeButton, 8, kX, kY, 0, 0);
  EXPECT_FALSE(table->TouchIn(160, 115));
}

TEST_F(UITest, ModalFiltersLetOnlyTheirIdsThrough) {
  struct Case {
    const char* what;
    int popup, spBuy, regist, scrollStop;
    int id;
    bool taken;
  };
  const Case cases[] = {
      {"no filter", 0, 0, 0, 0, 11, true},
      {"scroll stop: menu button", 0, 0, 0, 1, 11, false},
      {"scroll stop: last menu button", 0, 0, 0, 1, 15, false},
      {"scroll stop: item popup pair", 0, 0, 0, 1, 479, false},
      {"scroll stop: last item popup", 0, 0, 0, 1, 484, false},
      {"scroll stop: other id", 0, 0, 0, 1, 16, true},
      {"popup: confirm", 1, 0, 0, 0, kPopupConfirmId, true},
      {"popup: cancel", 1, 0, 0, 0, kPopupCancelId, true},
      {"popup: scene button", 1, 0, 0, 0, 11, false},
      {"stamina popup: its button", 0, 1, 0, 0, 475, true},
      {"stamina popup: other", 0, 1, 0, 0, 473, false},
      {"registered list: registered", 0, 0, 1, 0, 50, true},
      {"registered list: not registered", 0, 0, 1, 0, 51, false},
      {"registered list under a popup", 1, 0, 1, 0, kPopupConfirmId, true},
      {"registered id under a popup", 1, 0, 1, 0, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table = std::make_unique<CUICtrl>();
    MakeButton(*table, c.id, kX, kY);
    table->RegistEnableBtn(50, 1);
    g_PopupCtrl = c.popup;
    g_SPBuyPop = c.spBuy;
    g_RegistBtn = c.regist;
    g_MainScrollStop = c.scrollStop;
    EXPECT_EQ(table->TouchIn(kInX, kInY), c.taken);
  }
  g_PopupCtrl = g_SPBuyPop = g_RegistBtn = g_MainScrollStop = 0;
}

TEST_F(UITest, TheRegisteredListHoldsTenDistinctIds) {
  LogCapture log;
  g_RegistBtn = 1;
  for (int id = 100; id < 110; ++id) table->RegistEnableBtn(id, 1);
  table->RegistEnableBtn(100, 1);  // already there: no second entry, no complaint
  EXPECT_TRUE(log.lines.empty());
  table->RegistEnableBtn(110, 1);
  EXPECT_EQ(log.lines.size(), 1u);
  MakeButton(*table, 110, kX, kY);
  EXPECT_FALSE(table->TouchIn(kInX, kInY));
  // Removing one makes room.
  table->RegistEnableBtn(105, 0);
  table->RegistEnableBtn(110, 1);
  EXPECT_TRUE(table->TouchIn(kInX, kInY));
  table->Destroy_RegistBtn();
  table->SetState(110, kButtonIdle);
  EXPECT_FALSE(table->TouchIn(kInX, kInY));
  g_RegistBtn = 0;
}

}  // namespace
