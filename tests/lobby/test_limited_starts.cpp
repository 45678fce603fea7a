// The limited dungeons and the company of a start on the real program: an event stage and a raid
// stage run their countdowns from the hour they were started, with the opening date stamped and
// cleared again by the 5-diamond reopening; a raid dungeon with a world starts it; chosen co-op
// friends go on cool-down; the party the battle reads is made whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/CDungeonInfo.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "frame/FrameTimers.h"
#include "lobby/CDungeonList.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "save/SaveState.h"

namespace lobbytest {
namespace {

constexpr int kHour = 3600000;

class LimitedStartTest : public LobbyTest {
 protected:
  ~LimitedStartTest() override {
    if (HasFailure() && app != nullptr)
      for (const std::string& line : app->LogLines()) std::printf("%s\n", line.c_str());
  }
  CDungeonList* List() const { return dynamic_cast<CDungeonList*>(lobby->m_pScreen.get()); }

  // The lobby at 10:00 of its first day, with SP and every limited countdown stopped.
  void EnterAtTen() {
    EnterLobby();
    app->Clock().AdvanceMillis(10LL * kHour);
    app->Step(2);
    std::fill(&g_EventTimer[0][0], &g_EventTimer[0][0] + kEventCount * kEventEntryCount, 0);
    std::fill(std::begin(g_RaidTimer), std::end(g_RaidTimer), 0);
    g_SP = g_UnitSlot->GetMaxSP();
  }

  void OpenDungeon(int k, int page) {
    Click(kCtrlDungeonFirst + k);
    app->Step(16);
    Tap(List()->GetList(k).x + kEntryDx, List()->EntryY(k, page));
    app->Step(16);
    ASSERT_EQ(List()->GetList(k).state, kListOpen);
  }
  void TapStage(int k, int s) { Tap(List()->GetList(k).x + kEntryDx, List()->StageY(k, s)); }

  void StayInLobby() {
    lobby->m_Fade = 0;
    lobby->m_FadeNext = kFadeNone;
    g_SP = g_UnitSlot->GetMaxSP();
  }

  // Started a few frames ago: the whole window less those frames.
  static void ExpectFullWindow(int64_t timer, long long window) {
    EXPECT_LE(timer, window);
    EXPECT_GT(timer, window - 1000);
  }

  static void ExpectStamped(const _TIMERDATA& d, int hour) {
    EXPECT_EQ(d.year, 126);  // 2026
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.hour, hour);
  }
};

// Both limited kinds: started at 10:00, still running just before their end, stopped at it, and
// stopped at once (date cleared) by the reopening.
struct LimitedCase {
  const char* id;
  int k, page, stage;
  long long window;
  int64_t* (*timer)();
  _TIMERDATA* (*date)();
};
const LimitedCase kLimited[] = {
    {"Event", kDungeonEvent, 1, 0, kHour, [] { return &g_EventTimer[1][0]; },
     [] { return &g_EventTimeData[1][0]; }},
    {"RaidStage", kDungeonRaid, 2, 0, 12LL * kHour, [] { return &g_RaidTimer[2]; },
     [] { return &g_RaidTimeData[2]; }},
};

class LimitedWindowTest : public LimitedStartTest, public ::testing::WithParamInterface<LimitedCase> {};

TEST_P(LimitedWindowTest, ALimitedStageRunsItsWindowFromItsStartAndReopensForFiveDiamonds) {
  const LimitedCase& c = GetParam();
  EnterAtTen();
  g_DugeonClear[c.k * kDungeonClearTypeStride + c.page * kDungeonClearPageStride + c.stage] = 1;
  OpenDungeon(c.k, c.page);
  ASSERT_EQ(List()->GetList(c.k).selected, c.page) << "the raid dungeon without a world opens its stages";
  const int sp = g_SP;
  TapStage(c.k, c.stage);
  EXPECT_LT(g_SP, sp) << "the stage was paid";
  ExpectFullWindow(*c.timer(), c.window);
  ExpectStamped(*c.date(), 10);

  // The hand-over is not followed: the player stays at the list to look at the running stage.
  StayInLobby();
  app->Clock().AdvanceMillis(c.window - 60000);
  app->Step(2);
  EXPECT_GT(*c.timer(), 0) << "a minute before its end it still runs";
  EXPECT_LE(*c.timer(), 60000);
  const int before = g_SP;
  TapStage(c.k, c.stage);
  EXPECT_EQ(g_SP, before) << "a running stage does not start";
  ASSERT_EQ(g_Message->GetPopID(), kPopupReopenId);
  SetJewel(5);
  Click(kPopupConfirmId);
  EXPECT_EQ(Jewel(), 0);
  EXPECT_EQ(*c.timer(), 0);
  EXPECT_EQ(c.date()->day, 0) << "the reopening clears the opening date";

  // Left alone it ends at its window.
  *c.timer() = 60000;
  app->Clock().AdvanceMillis(60000);
  app->Step(2);
  EXPECT_EQ(*c.timer(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LimitedWindowTest, ::testing::ValuesIn(kLimited),
                         [](const ::testing::TestParamInfo<LimitedCase>& kind) {
                           return std::string(kind.param.id);
                         });

TEST_F(LimitedStartTest, ARaidDungeonWithAWorldStartsItForTenSPAndItsRaidCountdown) {
  EnterAtTen();
  Click(kCtrlDungeonFirst + kDungeonRaid);
  app->Step(16);
  ASSERT_TRUE(List()->HasRaidWorld(0));
  ASSERT_FALSE(List()->HasRaidWorld(2));
  const int sp = g_SP;
  Tap(List()->GetList(kDungeonRaid).x + kEntryDx, List()->EntryY(kDungeonRaid, 0));
  EXPECT_EQ(g_SP, sp - kRaidSP);
  EXPECT_EQ(g_Dungeon, 3);
  EXPECT_EQ(g_PlayWorldIndex, 99);
  ExpectFullWindow(g_RaidTimer[0], 12LL * kHour);
  ExpectStamped(g_RaidTimeData[0], 10);
  // The fade ends on the raid world's field, its first map loaded.
  app->Step(40);
  ASSERT_NE(g_WorldmapInfo, nullptr);
  EXPECT_STRNE(g_WorldmapInfo->GetCurMapName(), "");
  EXPECT_EQ(g_PlayWorldIndex, 99);
}

TEST_F(LimitedStartTest, ChosenFriendsGoOnCoolDownWithAStartAndAreForgottenWhenSPIsShort) {
  EnterAtTen();
  g_FriendSelect[3] = 1;
  g_FriendSelect[4] = 2;  // used earlier: left as it is
  OpenDungeon(kDungeonTechnical, 0);
  app->ClearLog();
  TapStage(kDungeonTechnical, 0);
  EXPECT_EQ(g_FriendSelect[3], 2);
  EXPECT_EQ(g_FriendImgae[3], 1);
  EXPECT_GT(g_FriendTime[3], 1800000 - 1000);
  EXPECT_TRUE(app->LogContains("RegistPacket 3053 (3"));
  EXPECT_EQ(g_FriendSelect[4], 2);
  EXPECT_EQ(g_FriendTime[4], 0);

  StayInLobby();
  g_FriendSelect[5] = 1;
  g_SP = 0;
  TapStage(kDungeonTechnical, 0);
  EXPECT_EQ(g_FriendSelect[5], 0) << "too little SP drops the choice";
  EXPECT_EQ(g_FriendTime[5], 0);
}

TEST_F(LimitedStartTest, ThePartyTheBattleReadsIsMadeWhole) {
  EnterLobby();
  CUnitSlot& roster = *g_UnitSlot;
  ASSERT_GE(roster.count, 2);
  const int owned = roster.slot[0].hero;
  // A place naming a hero no longer owned is emptied and the count follows.
  for (int& p : roster.party) p = -1;
  roster.party[0] = owned;
  roster.party[2] = 77;
  roster.partyCount = 2;
  SetParty();
  EXPECT_EQ(roster.party[0], owned);
  EXPECT_EQ(roster.party[2], -1);
  EXPECT_EQ(roster.partyCount, 1);
  // An empty party takes the first owned heroes.
  for (int& p : roster.party) p = -1;
  roster.partyCount = 0;
  SetParty();
  EXPECT_EQ(roster.partyCount, std::min(roster.count, kPartyMax));
  EXPECT_EQ(roster.party[0], owned);
}

}  // namespace
}  // namespace lobbytest
