// The mission screen on the real program: a claim and what it credits, the claim buttons that
// follow the list, how far each tab scrolls, the tab touches, and the lobby's scrolling stopped
// only while the screen is open.
#include <gtest/gtest.h>

#include "data/CMissionCtrlGlobals.h"
#include "lobby/CMissionScreen.h"
#include "lobby/LobbyShop.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CUICtrl.h"

namespace lobbytest {
namespace {

// These tests drive the mission screen through button messages and touches, then compare the
// global mission tables, the balances and the lobby's popup fields with the expected result. Open
// enters the screen the way a player does, Ready turns a table row into a claimable one, and
// DragUp scrolls the list. The pointer Open returns is borrowed from the lobby's m_pScreen, so it
// serves only while that screen is the one shown.
class MissionScreenTest : public LobbyTest {
 protected:
  // The cast gives null when another screen, or none, is up. The tab check does not stop the test,
  // so callers that use the pointer assert it first.
  CMissionScreen* Open() {
    Click(kCtrlMission);
    EXPECT_EQ(lobby->m_Tab, kTabMission);
    return dynamic_cast<CMissionScreen*>(lobby->m_pScreen.get());
  }
  static void Ready(_LOBBYMISSION& m, int code, int amount) {
    m.lmProgress = m.lmTarget = 3;
    m.lmRewardKind = code;
    m.lmRewardValue = amount;
    m.lmState = kLobbyCompleted;
  }
  // Drags the list far up and lets it settle.
  void DragUp(CMissionScreen* s) {
    // Thirty moves of 10 pixels, one frame each, carry the finger 300 pixels up; the 240 frames
    // after the release let the list come to rest.
    s->TouchIn(300, 440);
    for (int y = 430; y >= 140; y -= 10) {
      s->TouchMove(300, y);
      app->Step();
    }
    s->TouchOut(300, 140);
    app->Step(240);
  }
};

TEST_F(MissionScreenTest, AClaimTakesTheRewardOnceAndCreditsGoldDiamondsAndSPAtOnce) {
  EnterLobby();
  // gold, jewel and sp are the expected gains, not totals; kind is the popup's source, 2 for a
  // daily mission and 5 for an achievement.
  struct Case {
    int tab, code, amount, gold, jewel, sp, kind;
  } const cases[] = {
      {kDayMissionTable, kRewardGold, 200, 200, 0, 0, 2},
      {kDayMissionTable, kRewardJewel, 5, 0, 5, 0, 2},
      {kAchieveMissionTable, kRewardSP, 4, 0, 0, 4, 5},
  };
  for (const Case& c : cases) {
    // Balances start above zero, so a claim that overwrote instead of adding would show: 1000 gold
    // plus 200 must read 1200.
    SetGold(1000);
    SetJewel(10);
    g_SP = 2;
    CMissionScreen* s = Open();
    ASSERT_NE(s, nullptr);
    _LOBBYMISSION& m = c.tab == kDayMissionTable ? g_DayMission[1] : g_AchieveMission[1];
    Ready(m, c.code, c.amount);
    // The row is made ready after the screen opened, and the button is expected to be enabled
    // right after this call, with no frame in between.
    s->SetMissionTab(c.tab);
    EXPECT_EQ(s->UI().GetEnable(kCtrlMissionClaimFirst + 1), 1) << c.code;
    Click(kCtrlMissionClaimFirst + 1);
    EXPECT_EQ(m.lmState, kLobbyTaken) << c.code;
    EXPECT_EQ(m.lmProgress, 0) << c.code;
    EXPECT_EQ(s->UI().GetEnable(kCtrlMissionClaimFirst + 1), 0) << c.code;
    EXPECT_EQ(Gold(), 1000 + c.gold) << c.code;
    EXPECT_EQ(Jewel(), 10 + c.jewel) << c.code;
    EXPECT_EQ(g_SP, 2 + c.sp) << c.code;
    EXPECT_EQ(lobby->m_bRewardPopup, 1);
    EXPECT_EQ(lobby->m_RewardKind, c.kind);
    EXPECT_EQ(lobby->m_RewardCode, c.code);
    EXPECT_EQ(lobby->m_RewardAmount, c.amount);
    // A second claim of the same row, even by a message, takes nothing.
    Click(kCtrlRewardOk);
    // The first popup has to be answered before this, or its flag would still be 1 and hide
    // whether the second claim raised another.
    Click(kCtrlMissionClaimFirst + 1);
    EXPECT_EQ(Gold(), 1000 + c.gold) << c.code;
    EXPECT_EQ(lobby->m_bRewardPopup, 0) << "the popup closed and did not come back";
    Click(kCtrlBack);
    app->Step(2);
  }
  EXPECT_TRUE(app->LogContains("MSAVE_8"));
}

TEST_F(MissionScreenTest, ABoxRewardIsDrawnAndRevealedInTheShop) {
  EnterLobby();
  CMissionScreen* s = Open();
  ASSERT_NE(s, nullptr);
  Ready(g_AchieveMission[2], kRewardBoxFirst + 1, 1);
  s->SetMissionTab(kAchieveMissionTable);
  Click(kCtrlMissionClaimFirst + 2);
  EXPECT_EQ(g_AchieveMission[2].lmState, kLobbyTaken);
  EXPECT_EQ(lobby->m_RewardCode, kRewardBoxFirst + 1);
  // The claim has replaced the mission screen, so the shop is read from m_pScreen and s is not
  // used again.
  auto* shop = dynamic_cast<CLobbyShop*>(lobby->m_pScreen.get());
  ASSERT_NE(shop, nullptr) << "the shop opens with the box";
  EXPECT_EQ(lobby->m_Tab, kTabShop);
  EXPECT_NE(shop->GetShop().m_RevealState, kRevealNone);
  EXPECT_EQ(shop->GetShop().m_BoxKind, kBoxArmour);
  app->Step(2);
  EXPECT_EQ(g_MainScrollStop, 0) << "the mission screen is gone";
}

TEST_F(MissionScreenTest, OnlyCompletedMissionsOfTheShownRowsHaveTheirButtons) {
  EnterLobby();
  // Rows 7 and 6 then differ from the running rest, so all three states are covered: only the
  // completed row may have an enabled button.
  for (_LOBBYMISSION& m : g_DayMission) m.lmState = kLobbyRunning;
  g_DayMission[7].lmState = kLobbyCompleted;
  g_DayMission[6].lmState = kLobbyTaken;
  CMissionScreen* s = Open();
  ASSERT_NE(s, nullptr);
  for (int k = 0; k < kMissionClaimMax; ++k)
    EXPECT_EQ(s->UI().GetEnable(kCtrlMissionClaimFirst + k), k == 7 ? 1 : 0) << k;
  // Rows 8 and 9 exist only on the achievements tab.
  Click(kCtrlMissionClaimFirst + 9);
  EXPECT_EQ(lobby->m_bRewardPopup, 0);
}

TEST_F(MissionScreenTest, EachTabScrollsToItsLastRowAndTheButtonsFollow) {
  EnterLobby();
  CMissionScreen* s = Open();
  ASSERT_NE(s, nullptr);
  struct Case {
    int x, tab, max;
  } const cases[] = {{100, kDayMissionTable, 320}, {200, kAchieveMissionTable, 480}};
  for (const Case& c : cases) {
    s->TouchIn(c.x, 100);  // the tab header
    ASSERT_EQ(s->GetTab(), c.tab);
    // In the second round this also proves the reset, since the first tab was left scrolled to
    // -320.
    EXPECT_EQ(s->UI().GetSlingPos(kCtrlMissionScroll, kSlingVertical), 0.f);
    DragUp(s);
    // One drag moves the finger 300 pixels, less than either limit; two make 600, past even 480,
    // so the list must stop at its end.
    DragUp(s);
    EXPECT_EQ(s->UI().GetSlingPos(kCtrlMissionScroll, kSlingVertical), static_cast<float>(-c.max)) << c.tab;
    EXPECT_EQ(s->UI().GetPos(kCtrlMissionClaimFirst).y, static_cast<float>(kMissionClaimY0 - c.max)) << c.tab;
    EXPECT_EQ(s->UI().GetPos(kCtrlMissionClaimFirst + 3).y,
              static_cast<float>(kMissionClaimY0 + 3 * kMissionRowH - c.max));
  }
  // Choosing a tab puts the list and its buttons back at the top.
  s->TouchIn(100, 100);
  app->Step();
  EXPECT_EQ(s->UI().GetPos(kCtrlMissionClaimFirst).y, static_cast<float>(kMissionClaimY0));
}

TEST_F(MissionScreenTest, TheLobbyScrollsAgainAfterEveryClose) {
  EnterLobby();
  ASSERT_EQ(g_MainScrollStop, 0);
  Open();
  EXPECT_EQ(g_MainScrollStop, 1);
  Click(kCtrlBack);
  app->Step(2);
  EXPECT_EQ(g_MainScrollStop, 0);
  // Opened again and closed with a reward popup just answered.
  g_DayMission[0].lmState = kLobbyCompleted;
  // A gold reward keeps the mission screen open after the claim, where a box would switch to the
  // shop.
  g_DayMission[0].lmRewardKind = kRewardGold;
  Open();
  Click(kCtrlMissionClaimFirst);
  Click(kCtrlRewardOk);
  Click(kCtrlBack);
  app->Step(2);
  EXPECT_EQ(g_MainScrollStop, 0);
}

}  // namespace
}  // namespace lobbytest
