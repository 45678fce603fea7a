// A whole dungeon round through the real program by touches only: the technical list from the
// game menu, its first dungeon, its first stage, the battle won by chains drawn across the board,
// the exit of the result, and the lobby again with the list open and the next stage enabled.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "frame/CGameManager.h"
#include "lobby/CDungeonList.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CUICtrl.h"
#include "save/SaveState.h"

namespace lobbytest {
namespace {

// Board cells are centred at (124 + 61 col, 322 + 61 row); a chain across a whole row every few
// seconds wins the first stage, as the recorded battle of the host tests does.
constexpr int kRowY[3] = {322, 383, 444};
constexpr int kChainEvery = 240;

class DungeonPlay : public LobbyTest {
 protected:
  ~DungeonPlay() override {
    if (HasFailure() && app != nullptr)
      for (const std::string& line : app->LogLines()) std::printf("%s\n", line.c_str());
  }
  CDungeonList* List() const {
    auto* l = dynamic_cast<CGameLobby*>(g_Proc);
    return l != nullptr ? dynamic_cast<CDungeonList*>(l->m_pScreen.get()) : nullptr;
  }

  // The battle the game scene is running, or null.
  static CGameBattle* Battle() {
    auto* game = dynamic_cast<CGameManager*>(g_Proc);
    return game != nullptr ? dynamic_cast<CGameBattle*>(game->GetSubScene()) : nullptr;
  }

  // Taps the technical button of the game menu: the four mode buttons share one point and
  // their pictures lie two by two around it, the technical one up and to the right.
  void TapTechnical() {
    const Point2D p = lobby->m_pUI->GetPos(kCtrlDungeonFirst);
    Tap(static_cast<int>(p.x) + 84, static_cast<int>(p.y) - 36);
  }

  void DrawChain(int row) {
    app->TouchDown(0, 124.f, static_cast<float>(kRowY[row]));
    for (int col = 1; col < 10; ++col) {
      app->Step(2);
      app->TouchMove(0, static_cast<float>(124 + 61 * col), static_cast<float>(kRowY[row]));
    }
    app->Step(2);
    app->TouchUp(0, 673.f, static_cast<float>(kRowY[row]));
  }
};

TEST_F(DungeonPlay, AStageWonFromTheListComesBackToTheListWithTheNextStageOpen) {
  EnterLobby();
  ASSERT_EQ(g_DugeonClear[0], 1) << "a new player's first technical stage is open";
  ASSERT_EQ(g_DugeonClear[1], 0);
  // A new player has no SP: ten minutes in the lobby recharge the one point the first stage costs.
  ASSERT_EQ(g_SP, 0);
  app->Clock().AdvanceMillis(600000);
  app->Step(2);
  ASSERT_EQ(g_SP, 1);

  TapTechnical();
  ASSERT_NE(List(), nullptr) << "the menu's technical button opens the list";
  app->Step(16);
  const CDungeonList* list = List();
  Tap(list->GetList(0).x + kEntryDx, list->EntryY(0, 0));
  app->Step(16);
  ASSERT_EQ(List()->GetList(0).state, kListOpen);
  EXPECT_FALSE(IsStageEnabled(0, 0, 1));
  Tap(List()->GetList(0).x + kEntryDx, List()->StageY(0, 0));
  ASSERT_EQ(lobby->m_Fade, 1) << "stage 0 started";
  EXPECT_EQ(g_SP, 0) << "the stage's one point paid";

  // Into the battle.
  CGameBattle* battle = nullptr;
  for (int n = 0; n < 600 && battle == nullptr; ++n) {
    app->Step();
    battle = Battle();
  }
  ASSERT_NE(battle, nullptr) << "the battle scene came up";
  EXPECT_EQ(g_Dungeon, 1);
  EXPECT_EQ(g_DungeonIdx, 0);

  // Chains until the victory's exit button shows.
  app->Step(400);
  for (int n = 0; n < 40 && battle->victoryDone == 0; ++n) {
    DrawChain(n % 3);
    app->Step(kChainEvery - 20);
  }
  ASSERT_EQ(battle->victoryDone, 1) << "the battle was won";
  EXPECT_EQ(g_DugeonClear[0], 2);
  EXPECT_EQ(g_DugeonClear[1], 1);
  CGameLobby* back = nullptr;
  for (int n = 0; n < 60 && back == nullptr; ++n) {
    if (Battle() == battle && battle->resultUi != nullptr) {
      const Point2D p = battle->resultUi->GetPos(kButtonExit);
      Tap(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    app->Step(20);
    back = dynamic_cast<CGameLobby*>(g_Proc);
  }
  ASSERT_NE(back, nullptr) << "the exit leads back to the lobby";
  lobby = back;
  app->Step(20);

  // The list is open where the player left it, with the next stage enabled.
  ASSERT_NE(List(), nullptr);
  const CDungeonList::SelList& l = List()->GetList(kDungeonTechnical);
  EXPECT_EQ(l.x, kListShownX);
  EXPECT_EQ(l.selected, 0);
  EXPECT_EQ(l.state, kListOpen);
  EXPECT_TRUE(IsStageEnabled(0, 0, 1));
  EXPECT_EQ(List()->HitTest(l.x + kEntryDx, List()->StageY(0, 1)), GetGameStartBtnIndex(0) + 1);
}

}  // namespace
}  // namespace lobbytest
