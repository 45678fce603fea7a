// Leaving a battle's result screen comes back to a working lobby that shows what the battle paid,
// and the lobby's balances close a headless run's summary line.
#include <gtest/gtest.h>

#include <string>

#include "battle/CGameBattle.h"
#include "engine/RunSummary.h"
#include "lobby/LobbyTestUtil.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, LeavingABattlesResultComesBackToTheLobby) {
  app = std::make_unique<testsupport::HeadlessApp>();
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
  SetDeveloperBattle("0:0:1");
  app->Launch(CreateApplication());
  app->Step(kBlackFrames);
  CGameBattle* battle = nullptr;
  for (int n = 0; n < 400 && battle == nullptr; ++n) {
    app->Step();
    battle = CGameBattle::GetCurrent();
  }
  ASSERT_NE(battle, nullptr);
  app->Step(30);

  // What a won battle leaves: its gold, and the result screen's leave button pressed.
  SetGold(1234);
  g_SP = 7;
  battle->SendMess(0, kButtonLeave, 2, 0);
  for (int n = 0; n < 200 && lobby == nullptr; ++n) {
    app->Step();
    lobby = dynamic_cast<CGameLobby*>(g_Proc);
  }
  ASSERT_NE(lobby, nullptr) << "the result screen leads back to the lobby";
  EXPECT_EQ(CGameLobby::GetCurrent(), lobby);
  app->Step(5);
  EXPECT_NE(lobby->m_pUI, nullptr);
  for (int place = 0; place < 4; ++place) EXPECT_GE(lobby->m_PartyHero[place], 0);
  const std::string summary = engine::FormatSummary();
  EXPECT_NE(summary.find("scene=2"), std::string::npos) << summary;
  EXPECT_NE(summary.find("gold=1234 jewel=0 sp=7 level=1"), std::string::npos) << summary;
}

}  // namespace
}  // namespace lobbytest
