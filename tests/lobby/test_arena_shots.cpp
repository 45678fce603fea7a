// The arena screen drawn through GLES2 in both languages: the ranking, the friends, both pages of
// the information popup, the party screen and the offer of tickets. With EV_SCREENSHOT_DIR set
// they are written there as PNGs (docs/screenshots/ takes them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lobby/CArenaScreen.h"
#include "lobby/LobbyTestUtil.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"
#include "support/ShotCheck.h"

namespace lobbytest {
namespace {

constexpr const char* kShotNames[] = {"Aria",    "Borin", "Cass",   "Dunmore", "Elin",
                                      "Fenwick", "Gale",  "Hollis", "Ivo",     "Juno"};

class ArenaShots : public LobbyTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Shot(const char* name) { testsupport::CheckAndSaveShot(*app, name, GetParam()); }
  // A standing, a ranking of ten and four friends, as the server's answers leave them.
  static void FillStanding() {
    g_UserGrade = 4;
    g_MyGameScore = 1260;
    g_ArenaRank = 7;
    g_ArenaRate = 14;
    g_ArenaContinueWin = 3;
    g_PlayArenaCnt = 6;
    g_EnterPoint = 4;
    _RANKDATA& r = g_NetWorkCtrl->m_RankInfo;
    r = _RANKDATA{};
    r.rank = 7;
    r.ranked = 10;
    for (int j = 0; j < 10; ++j) {
      std::snprintf(r.entry[j].nick, sizeof r.entry[j].nick, "%s", kShotNames[j]);
      r.entry[j].score = 2100 - 95 * j;
      r.entry[j].grade = j < 1 ? 6 : (j < 3 ? 5 : (j < 6 ? 4 : 3));
      r.entry[j].leader = j % 8;
    }
    g_NetWorkCtrl->m_RankCnt = 10;
    const int scores[] = {880, 1420, 610, 1190};
    for (int i = 0; i < 4; ++i) {
      _BUDDYDATA& b = g_NetWorkCtrl->m_BuddyList[i];
      b = _BUDDYDATA{};
      std::snprintf(b.nick, sizeof b.nick, "%s", kShotNames[9 - i]);
      b.score = scores[i];
      b.grade = 2 + i;
      b.leader = (3 + i) % 8;
    }
    g_FriendCnt = 4;
  }
};

TEST_P(ArenaShots, ListsStandingInformationAndParty) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  EnterLobby(false, &settings, GetParam());
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  ASSERT_NE(g_NetWorkCtrl, nullptr);
  FillStanding();
  Click(kCtrlArena);
  app->Step(2);
  lobby->SendMess(kLobbyMessRanks, 0, 0, 0);
  app->Step(20);
  ASSERT_EQ(lobby->m_Tab, kTabArena);
  Shot("arena-ranking");
  Tap(190, 80);
  app->Step(10);
  Shot("arena-friends");
  Click(kCtrlArenaInfo);
  app->Step(10);
  Shot("arena-info-rewards");
  Tap(280, 70);
  app->Step(10);
  Shot("arena-info-rules");
  Click(kCtrlArenaInfoClose);
  Click(kCtrlArenaParty);
  app->Step(20);
  Shot("arena-party");
  // Without a ticket the start offers ten for ten diamonds.
  g_EnterPoint = 0;
  Click(kCtrlBack);
  Click(kCtrlArenaParty);
  Click(kCtrlArenaStart);
  app->Step(20);
  Shot("arena-tickets");
}

INSTANTIATE_TEST_SUITE_P(Languages, ArenaShots, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace lobbytest
