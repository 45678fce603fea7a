// A new player's first lobby, driven by touches through the real program: the notice box holds the
// screen until its OK area or its close mark closes it, the party of heroes 0 to 3 stands, the game
// menu slides in, and the lobby's buttons answer again.
#include <gtest/gtest.h>

#include <string>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "field/FieldGlobals.h"
#include "lobby/LobbyTestUtil.h"

namespace lobbytest {
namespace {

struct CloseCase {
  const char* name;  // for the test's name
  const char* what;
  int x, y;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.what;
}

std::string CaseName(const ::testing::TestParamInfo<CloseCase>& p) {
  return p.param.name;
}

class LobbyFirstStart : public LobbyTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LobbyFirstStart, TheBoxClosesThePartyStandsAndTheMenuOpens) {
  EnterLobby(/*keepBox=*/true);
  ASSERT_NE(g_Box, nullptr) << "a new player gets the first-start notice";
  EXPECT_EQ(g_FirstStart, 1);
  app->Step(10);  // the box has opened

  // The party a new player gets stands in the lobby.
  ASSERT_NE(g_UnitSlot, nullptr);
  EXPECT_EQ(g_UnitSlot->partyCount, 4);
  for (int place = 0; place < 4; ++place) {
    EXPECT_EQ(lobby->m_PartyHero[place], place);
    const _UNITDATA* u = lobby->m_pUnitCtrl->GetUnit(place);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->unitId, place);
    EXPECT_GE(u->spriteBase, 0) << "place " << place << " has its sheets";
  }

  // The box holds the screen: the menu waits and the lobby's buttons do not answer.
  EXPECT_EQ(lobby->m_MenuY, -480);
  app->ClearLog();
  Tap(kHeroButtonX, kHeroButtonY);
  EXPECT_NE(lobby->m_Tab, kTabHero);
  ASSERT_NE(g_Box, nullptr);

  const CloseCase& c = GetParam();
  Tap(c.x, c.y);
  app->Step(10);  // the box shrinks away and is deleted
  EXPECT_EQ(g_Box, nullptr) << c.what;

  app->Step(12);
  EXPECT_EQ(lobby->m_MenuY, 0) << "the game menu has slid in";
  Tap(kHeroButtonX, kHeroButtonY);
  EXPECT_EQ(lobby->m_Tab, kTabHero) << "the hero screen opens";
}

INSTANTIATE_TEST_SUITE_P(ByButton, LobbyFirstStart,
                         ::testing::Values(CloseCase{"OkArea", "the OK area", 400, 320},
                                           CloseCase{"CloseMark", "the close mark", 580, 150}),
                         &CaseName);

TEST_F(LobbyTest, APlayerPastTheTutorialGetsNoBox) {
  EnterLobby(/*keepBox=*/true);
  delete g_Box;
  g_Box = nullptr;
  g_DetailTuto = 2;
  lobby->StandByLobby();
  EXPECT_EQ(g_Box, nullptr);
  EXPECT_EQ(g_FirstStart, 0);
}

}  // namespace
}  // namespace lobbytest
