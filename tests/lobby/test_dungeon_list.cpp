// The dungeon lists on the real program: sliding lists that push each other out, a dungeon whose
// stages open below it and are enabled by their clear marks, a start that charges SP and hands
// over to the battle, the limited timers and their reopening, and the way back into the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <algorithm>
#include <iterator>

#include "battle/CGameBattleGlobals.h"
#include "data/CDungeonInfo.h"
#include "lobby/CDungeonList.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CMessage.h"
#include "save/SaveState.h"

namespace lobbytest {
namespace {

class DungeonListTest : public LobbyTest {
 protected:
  ~DungeonListTest() override {
    if (HasFailure() && app != nullptr)
      for (const std::string& line : app->LogLines()) std::printf("%s\n", line.c_str());
  }
  CDungeonList* List() const { return dynamic_cast<CDungeonList*>(lobby->m_pScreen.get()); }

  // A list slides 800 pixels at 60 a frame.
  void Settle() { app->Step(16); }

  // Taps the centre of entry `page` or stage `s` of list k as the list lays them out now.
  void TapEntry(int k, int page) { Tap(List()->GetList(k).x + kEntryDx, List()->EntryY(k, page)); }
  void TapStage(int k, int s) { Tap(List()->GetList(k).x + kEntryDx, List()->StageY(k, s)); }
};

TEST_F(DungeonListTest, OpeningAListSlidesTheOpenOneOut) {
  EnterLobby();
  Click(kCtrlDungeonFirst + kDungeonEvent);
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetList(kDungeonEvent).state, kListSlideIn);
  EXPECT_EQ(List()->GetList(kDungeonEvent).x, kListEnterX);
  Settle();
  EXPECT_EQ(List()->GetList(kDungeonEvent).state, kListRest);
  EXPECT_EQ(List()->GetList(kDungeonEvent).x, kListShownX);
  EXPECT_EQ(lobby->m_DungeonOpen[kDungeonEvent], 1);

  Click(kCtrlDungeonFirst + kDungeonTechnical);
  EXPECT_EQ(List()->GetList(kDungeonEvent).state, kListSlideOut);
  EXPECT_EQ(List()->GetList(kDungeonTechnical).state, kListSlideIn);
  Settle();
  EXPECT_FALSE(List()->GetList(kDungeonEvent).open);
  EXPECT_EQ(lobby->m_DungeonOpen[kDungeonEvent], 0);
  EXPECT_EQ(List()->GetList(kDungeonTechnical).state, kListRest);
  ASSERT_EQ(List()->GetQueueCount(), 1);
  EXPECT_EQ(List()->GetQueue(0), kDungeonTechnical);

  // Its own menu button again slides it out, and the screen closes with the last list.
  Click(kCtrlDungeonFirst + kDungeonTechnical);
  Settle();
  EXPECT_EQ(lobby->m_pScreen, nullptr);
  EXPECT_EQ(lobby->m_DungeonOpen[kDungeonTechnical], 0);
}

TEST_F(DungeonListTest, StagesOpenBelowTheirDungeonAndOnlyClearedOnesStart) {
  EnterLobby();
  std::fill(std::begin(g_DugeonClear), std::end(g_DugeonClear), 0);
  g_DugeonClear[0] = 1;  // the first stage of the first dungeon is open
  Click(kCtrlDungeonFirst + kDungeonTechnical);
  Settle();
  const int entryY1 = List()->EntryY(kDungeonTechnical, 1);
  TapEntry(kDungeonTechnical, 0);
  Settle();
  const CDungeonList::SelList& l = List()->GetList(kDungeonTechnical);
  ASSERT_EQ(l.selected, 0);
  EXPECT_EQ(l.state, kListOpen);
  EXPECT_EQ(g_DungeonPage, 0);
  const int stages = List()->StageCount(kDungeonTechnical);
  ASSERT_GE(stages, 2);
  // The entries below made room: every stage button lies between its dungeon and the next entry.
  EXPECT_EQ(List()->EntryY(kDungeonTechnical, 1), entryY1 + kStagePitch * stages);
  EXPECT_GT(List()->StageY(kDungeonTechnical, 0), List()->EntryY(kDungeonTechnical, 0) + kEntryH / 2);
  EXPECT_LT(List()->StageY(kDungeonTechnical, stages - 1),
            List()->EntryY(kDungeonTechnical, 1) - kEntryH / 2);
  EXPECT_EQ(List()->HitTest(l.x + kEntryDx, List()->StageY(kDungeonTechnical, 0)),
            GetGameStartBtnIndex(kDungeonTechnical));

  // Stage 1 is shown but its predecessor was never cleared: a tap starts nothing.
  const int sp = g_SP = 20;
  TapStage(kDungeonTechnical, 1);
  EXPECT_EQ(g_SP, sp);
  EXPECT_EQ(lobby->m_Fade, 0);

  // Stage 0 starts: the globals are set, its price is paid and the fade hands over.
  g_Dungeon = 0;
  TapStage(kDungeonTechnical, 0);
  EXPECT_EQ(g_Dungeon, 1);
  EXPECT_EQ(g_DungeonType, kDungeonTechnical);
  EXPECT_EQ(g_DungeonPage, 0);
  EXPECT_EQ(g_DungeonIdx, 0);
  const int price = lobby->m_pDungeonInfo[kDungeonTechnical]->GetStage(0)->stageSP;
  EXPECT_EQ(g_SP, sp - price);
  EXPECT_EQ(lobby->m_ShowSP, price);
  EXPECT_EQ(lobby->m_Fade, 1);
  app->Step(40);
  EXPECT_EQ(g_ProcState, kSceneGame);
}

TEST_F(DungeonListTest, ALongListScrollsUnderTheFingerAndATapAfterADragStartsNothing) {
  EnterLobby();
  Click(kCtrlDungeonFirst + kDungeonTechnical);
  Settle();
  const int max = List()->ScrollMax(kDungeonTechnical);
  ASSERT_GT(max, 0) << "the technical list is longer than one page";
  const int x = List()->GetList(kDungeonTechnical).x + kEntryDx;
  app->TouchDown(0, static_cast<float>(x), 400.f);
  for (int y = 380; y >= 160; y -= 20) {
    app->Step();
    app->TouchMove(0, static_cast<float>(x), static_cast<float>(y));
  }
  app->TouchUp(0, static_cast<float>(x), 160.f);
  app->Step(4);
  EXPECT_EQ(List()->GetList(kDungeonTechnical).scroll, max) << "dragged as far as the list goes";
  EXPECT_EQ(List()->GetList(kDungeonTechnical).selected, -1) << "the drag opened no dungeon";
  // The last entry is now on screen and opens.
  const int last = List()->EntryCount(kDungeonTechnical) - 1;
  ASSERT_LE(List()->EntryY(kDungeonTechnical, last), kListBottom);
  TapEntry(kDungeonTechnical, last);
  EXPECT_EQ(List()->GetList(kDungeonTechnical).selected, last);
}

// A dungeon of more stages than its room shows: a drag inside the room scrolls the stages and
// leaves the list where it is; a drag on the entries scrolls the list.
TEST_F(DungeonListTest, TheStageRoomScrollsItsStagesApartFromTheList) {
  EnterLobby();
  Click(kCtrlDungeonFirst + kDungeonTechnical);
  Settle();
  const int x = List()->GetList(kDungeonTechnical).x + kEntryDx;
  auto drag = [&](int from, int to) {
    app->TouchDown(0, static_cast<float>(x), static_cast<float>(from));
    for (int y = from; y >= to; y -= 10) {
      app->Step();
      app->TouchMove(0, static_cast<float>(x), static_cast<float>(y));
    }
    app->TouchUp(0, static_cast<float>(x), static_cast<float>(to));
    app->Step(60);  // any fling and bounce settle
  };
  drag(400, 160);
  const int last = List()->EntryCount(kDungeonTechnical) - 1;
  TapEntry(kDungeonTechnical, last);
  Settle();
  const CDungeonList::SelList& l = List()->GetList(kDungeonTechnical);
  ASSERT_EQ(l.state, kListOpen);
  const int stages = List()->StageCount(kDungeonTechnical);
  ASSERT_GT(kStagePitch * stages, kStageRoomMax) << "the last dungeon has more stages than its room shows";
  EXPECT_EQ(l.gap, kStageRoomMax);

  // The list scrolls on until the room is on screen.
  drag(List()->EntryY(kDungeonTechnical, last), 160);
  EXPECT_EQ(l.scroll, List()->ScrollMax(kDungeonTechnical));
  const int listScroll = l.scroll;
  const int top = List()->StageRoomTop(kDungeonTechnical);
  ASSERT_GE(top, kListTop);
  ASSERT_LE(top + kStageRoomMax, kListBottom);

  // Inside the room the stages move, as far as their range, and the list stays.
  drag(top + kStageRoomMax - 10, top + 10);
  EXPECT_EQ(l.stageScroll, kStagePitch * stages - kStageScrollLess);
  EXPECT_EQ(l.scroll, listScroll);
  const int lastStage = stages - 1;
  EXPECT_EQ(List()->HitTest(x, List()->StageY(kDungeonTechnical, lastStage)),
            GetGameStartBtnIndex(kDungeonTechnical) + lastStage);
  // The first stage scrolled out of the room is not there to be touched.
  EXPECT_NE(List()->HitTest(x, List()->StageY(kDungeonTechnical, 0)),
            GetGameStartBtnIndex(kDungeonTechnical));
}

TEST_F(DungeonListTest, TheClearIndexIsBoundsChecked) {
  std::fill(std::begin(g_DugeonClear), std::end(g_DugeonClear), 1);
  const struct {
    int k, page, stage;
    bool enabled;
  } cases[] = {
      {0, 0, 0, true},    {2, 24, 4, true}, {1, 3, 2, true},   {0, 25, 0, false}, {0, 0, 5, false},
      {0, 100, 9, false}, {3, 0, 0, false}, {-1, 0, 0, false}, {0, -1, 0, false}, {0, 0, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsStageEnabled(c.k, c.page, c.stage), c.enabled) << c.k << ":" << c.page << ":" << c.stage;
  g_DugeonClear[kDungeonClearTypeStride + 2 * kDungeonClearPageStride + 3] = 0;
  EXPECT_FALSE(IsStageEnabled(1, 2, 3));
  std::fill(std::begin(g_DugeonClear), std::end(g_DugeonClear), 0);
}

TEST_F(DungeonListTest, AnEventStageRunsAnHourAndReopensForFiveDiamonds) {
  EnterLobby();
  g_DugeonClear[2 * kDungeonClearTypeStride] = 1;
  g_SP = 30;
  std::fill(&g_EventTimer[0][0], &g_EventTimer[0][0] + kEventCount * kEventEntryCount, 0);
  // Started at 10:00: it still runs at 10:59.
  g_EventTimer[0][0] = kEventMillis;
  app->Clock().AdvanceMillis(59 * 60000);
  app->Step(2);
  EXPECT_GT(g_EventTimer[0][0], 0);
  EXPECT_LE(g_EventTimer[0][0], 60000);

  Click(kCtrlDungeonFirst + kDungeonEvent);
  Settle();
  TapEntry(kDungeonEvent, 0);
  Settle();
  const int sp = g_SP;
  TapStage(kDungeonEvent, 0);
  EXPECT_EQ(g_SP, sp) << "a running stage does not start";
  ASSERT_NE(g_Message, nullptr);
  EXPECT_EQ(g_Message->GetPopID(), kPopupReopenId);

  // Too few diamonds: nothing is paid and the timer runs on.
  SetJewel(4);
  Click(kPopupConfirmId);
  EXPECT_EQ(Jewel(), 4);
  EXPECT_GT(g_EventTimer[0][0], 0);
  // The frame's offer to buy diamonds stands instead; the player answers it.
  EXPECT_EQ(g_DiaBuyPop, 1);
  g_DiaBuyPop = 0;

  // Five diamonds reopen it at once.
  SetJewel(7);
  TapStage(kDungeonEvent, 0);
  ASSERT_EQ(g_Message->GetPopID(), kPopupReopenId);
  Click(kPopupConfirmId);
  EXPECT_EQ(Jewel(), 2);
  EXPECT_EQ(g_EventTimer[0][0], 0);
  EXPECT_EQ(g_Message->GetPopID(), -1);

  // Started now, it runs for the next hour.
  // The purchase's requests go out before the screen takes touches again.
  app->Step(30);
  TapStage(kDungeonEvent, 0);
  ASSERT_EQ(lobby->m_Fade, 1) << "the event stage started";
  // An hour from now, less the few frames of the tap.
  EXPECT_LE(g_EventTimer[0][0], kEventMillis);
  EXPECT_GT(g_EventTimer[0][0], kEventMillis - 1000);
  EXPECT_EQ(g_DungeonType, kDungeonEvent);
}

}  // namespace
}  // namespace lobbytest
