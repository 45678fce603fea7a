// The roster and party: a fresh roster, inserting and taking back heroes, the random hero, the
// party's places and gaps, position buffs, hit points and awakening.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "test_itemtable_util.h"

namespace {

using itemtest::CountCalls;
using itemtest::HookCalls;
using itemtest::ItemTest;

using UnitSlotTest = ItemTest;

TEST_F(UnitSlotTest, AFreshRosterHoldsTheStartValues) {
  EXPECT_EQ(roster->count, 0);
  EXPECT_EQ(roster->partyCount, 0);
  for (int p : roster->party) EXPECT_EQ(p, -1);
  EXPECT_EQ(roster->GetLevel(), 1);
  EXPECT_EQ(roster->GetExp(), 0);
  EXPECT_EQ(roster->GetTotalInvenSlot(), 16);
  for (int i = 0; i < kPositionBuffCount; ++i) EXPECT_EQ(roster->GetPositionBuff(i), 1);
  EXPECT_EQ(roster->GetMaxSP(), 10);
  EXPECT_EQ(roster->GetMaxFriendCnt(), 20);
  const _UNITSLOT& s = roster->slot[kRosterMax - 1];
  EXPECT_EQ(s.hero, -1);
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.hp, -1);
  EXPECT_EQ(s.weaponKind, -1);
  for (int e : s.equip) EXPECT_EQ(e, -1);

  struct Case {
    int level, sp, friends;
  };
  for (const Case& c : {Case{4, 10, 21}, Case{5, 11, 21}, Case{40, 18, 30}}) {
    roster->accountLevel = c.level;
    EXPECT_EQ(roster->GetMaxSP(), c.sp) << c.level;
    EXPECT_EQ(roster->GetMaxFriendCnt(), c.friends) << c.level;
  }
}

TEST_F(UnitSlotTest, HeroesJoinOnceAndTheRosterStopsAtTwenty) {
  EXPECT_EQ(roster->Insert(2), 0);
  roster->slot[0].level = 9;
  EXPECT_EQ(roster->Insert(2), 0);
  EXPECT_EQ(roster->count, 1);
  EXPECT_EQ(roster->GetLevel(2), 9);
  EXPECT_EQ(roster->GetLevel(3), 1);  // not in the roster

  // Heroes of the random draws report their mission event, new or not.
  HookCalls().clear();
  roster->Insert(5);
  roster->Insert(5);
  roster->Insert(3);
  EXPECT_EQ(HookCalls(), (std::vector<std::string>{"CheckLobbyMission 18 5 0", "CheckLobbyMission 18 5 0"}));

  for (int hero = 10; roster->count < kRosterMax; ++hero) ASSERT_GE(roster->Insert(hero), 0);
  LogCapture log;
  EXPECT_EQ(roster->Insert(99), -1);
  EXPECT_EQ(roster->count, kRosterMax);
  EXPECT_EQ(roster->GetUnitSlot(99), -1);
  EXPECT_EQ(roster->Insert(-1), -1);
}

TEST_F(UnitSlotTest, DeleteTakesOutTheNamedHeroAndClosesTheGap) {
  for (int hero : {0, 1, 2, 4}) roster->Insert(hero);
  roster->SetLevel(2, 7);
  roster->SetLoadUnitSlot(2, 3);
  roster->Delete(1);
  EXPECT_EQ(roster->count, 3);
  EXPECT_EQ(roster->GetUnitSlot(2), 1);
  EXPECT_EQ(roster->GetLevel(2), 7);
  EXPECT_EQ(roster->GetLoadUnitSlot(2), 3);
  EXPECT_EQ(roster->GetUnitSlot(4), 2);
  EXPECT_EQ(roster->slot[3].hero, -1);
  // Taking back the newest hero, the one use of Delete, is the same either way.
  roster->Delete(4);
  EXPECT_EQ(roster->count, 2);
  roster->Delete(4);
  EXPECT_EQ(roster->count, 2);
  EXPECT_EQ(roster->GetLoadUnitSlot(4), -1);
}

TEST_F(UnitSlotTest, TheRandomHeroIsOneOfFourToSevenNotYetOwned) {
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(roster->MakeRandHero());
  EXPECT_EQ(drawn, (std::set<int>{4, 5, 6, 7}));
  roster->Insert(4);
  roster->Insert(6);
  drawn.clear();
  for (int i = 0; i < 100; ++i) drawn.insert(roster->MakeRandHero());
  EXPECT_EQ(drawn, (std::set<int>{5, 7}));
  roster->Insert(5);
  roster->Insert(7);
  EXPECT_EQ(roster->MakeRandHero(), -1);
}

TEST_F(UnitSlotTest, PartyPlacesFillGapsFirstAndNeverOverflow) {
  for (int hero : {0, 1, 2, 3}) EXPECT_EQ(roster->InsertParty(hero, -1), hero);
  EXPECT_EQ(roster->partyCount, 4);
  LogCapture log;
  EXPECT_EQ(roster->InsertParty(4, -1), -1);
  EXPECT_EQ(roster->partyCount, 4);

  // A removal leaves a gap: the next hero takes it and nobody is overwritten.
  roster->DeleteParty(1);
  EXPECT_EQ(roster->partyCount, 3);
  EXPECT_EQ(roster->InsertParty(4, -1), 1);
  EXPECT_EQ(roster->party[3], 3);
  EXPECT_EQ(roster->partyCount, 4);

  // A hero outside the party changes nothing; a hero already in it is not placed twice.
  roster->DeleteParty(6);
  EXPECT_EQ(roster->partyCount, 4);
  EXPECT_EQ(roster->InsertParty(4, 2), -1);

  // An explicit place replaces its hero without growing the count, and must exist.
  EXPECT_EQ(roster->InsertParty(5, 2), 2);
  EXPECT_EQ(roster->partyCount, 4);
  EXPECT_EQ(roster->GetPartyPlace(2), -1);
  EXPECT_EQ(roster->InsertParty(6, 4), -1);
  EXPECT_EQ(roster->InsertParty(6, -2), -1);
  roster->DeleteParty(0);
  EXPECT_EQ(roster->InsertParty(6, 0), 0);
  EXPECT_EQ(roster->partyCount, 4);
}

TEST_F(UnitSlotTest, PositionBuffsStopAtFortyAndCostByTheirLevel) {
  g_ProcState = 3;
  g_PlayMode = 0;
  g_bSaveInven = 0;
  EXPECT_EQ(roster->AddPositionBuff(2), 1);
  EXPECT_EQ(roster->GetPositionBuff(2), 2);
  EXPECT_EQ(g_bSaveInven, 1);
  EXPECT_EQ(roster->GetPositionUpgradCost(2), 200);
  EXPECT_EQ(roster->GetPositionUpgradCost(0), 100);

  roster->SetPositionBuff(1, kPositionBuffMax);
  EXPECT_EQ(roster->AddPositionBuff(1), 0);
  EXPECT_EQ(roster->GetPositionBuff(1), kPositionBuffMax);
  EXPECT_EQ(roster->GetPositionUpgradCost(1), 280000);
  roster->SetPositionBuff(1, 41);
  EXPECT_EQ(roster->GetPositionUpgradCost(1), 300000);
  roster->SetPositionBuff(1, 5000);  // a damaged save reads the last price
  EXPECT_EQ(roster->GetPositionUpgradCost(1), 300000);
  EXPECT_EQ(roster->AddPositionBuff(4), 0);
  EXPECT_EQ(roster->GetPositionBuff(-1), 0);
}

TEST_F(UnitSlotTest, HitPointsStayWithinZeroAndTheMaximum) {
  roster->Insert(0);
  roster->slot[0].maxHp = 500;
  roster->slot[0].hp = 200;
  roster->AccountHP(0, -100000);
  EXPECT_EQ(roster->GetHP(0), 0);
  roster->AccountHP(0, 2000000000);
  roster->AccountHP(0, 2000000000);
  EXPECT_EQ(roster->GetHP(0), 500);
  EXPECT_EQ(roster->GetHP(9), 0);
  EXPECT_EQ(roster->GetOrgHP(9), 0);

  // Bought boosts raise stored hit points by 10 % outside the arena.
  struct Case {
    int dungeon, buffs, stored;
  };
  for (const Case& c : {Case{0, 0, 305}, Case{0, 1, 335}, Case{1, 4, 335}, Case{2, 4, 305}}) {
    g_Dungeon = c.dungeon;
    g_BuffCnt = c.buffs;
    roster->SetHP(0, 305);
    EXPECT_EQ(roster->GetHP(0), c.stored) << c.dungeon << " " << c.buffs;
  }
}

TEST_F(UnitSlotTest, AwakeningCountsUpToEight) {
  roster->Insert(3);
  roster->SetAwakenCount(3, kAwakenAddOne);
  roster->SetAwakenCount(3, kAwakenAddOne);
  EXPECT_EQ(roster->GetAwakenCount(3), 2);
  roster->SetAwakenCount(3, 8);
  roster->SetAwakenCount(3, kAwakenAddOne);
  EXPECT_EQ(roster->GetAwakenCount(3), 8);
  roster->SetAwakenCount(3, 12);
  EXPECT_EQ(roster->GetAwakenCount(3), 8);
  EXPECT_EQ(roster->GetAwakenCount(1), 0);
}

}  // namespace
