// The game's client and the game server together on loopback: registration, the Update requests
// the game's own rules register as the player progresses landing in the store, and each Get
// request restoring on a fresh device exactly what the Updates sent.
#include "LoopbackFixture.h"
#include "proto/AccountMessages.h"

namespace servertest {
namespace {

using Together = LoopbackTest;

// What the device holds after some play, in the areas the messages carry.
struct Snapshot {
  int gold, jewel, sp, level, exp, invenSlots, enterPoint, buddy, mp;
  int costume[4];
  int party[4];
  int partyCount;
  std::vector<_UNITSLOT> heroes;
  int posBuff[4];
  std::vector<_INVENSLOT> slots;
  int slotCount;
  int missionState[15], missionProgress[15], dayProgress[8];
  uint8_t stageClear[kNetStageClears];
  uint8_t dungeonClear[kNetDungeonClears];
  int storyOpen[4], storyUse[4];
  _TIMERDATA raidTimes[kNetRaidCount];
};

Snapshot Take(const DeviceState& d) {
  Snapshot s{};
  s.gold = g_Enc->GetValue(&g_GOLD);
  s.jewel = g_Enc->GetValue(&g_Jewel);
  s.sp = g_SP;
  s.level = g_UnitSlot->accountLevel;
  s.exp = g_UnitSlot->accountExp;
  s.invenSlots = g_UnitSlot->invenSlots;
  s.enterPoint = g_EnterPoint;
  s.buddy = g_BuddyPoint;
  s.mp = g_MP;
  std::memcpy(s.costume, g_Costume, sizeof s.costume);
  std::memcpy(s.party, g_UnitSlot->party, sizeof s.party);
  s.partyCount = g_UnitSlot->partyCount;
  for (int i = 0; i < g_UnitSlot->count; ++i) s.heroes.push_back(g_UnitSlot->slot[i]);
  std::memcpy(s.posBuff, g_UnitSlot->posBuff, sizeof s.posBuff);
  s.slots.assign(g_Invetory->m_Slot, g_Invetory->m_Slot + kInvenSlotMax);
  s.slotCount = g_Invetory->slotCount;
  for (int i = 0; i < 15; ++i) {
    s.missionState[i] = g_AchieveMission[i].lmState;
    s.missionProgress[i] = g_AchieveMission[i].lmProgress;
  }
  for (int i = 0; i < 8; ++i) s.dayProgress[i] = g_DayMission[i].lmProgress;
  std::memcpy(s.stageClear, d.stageClear, sizeof s.stageClear);
  std::memcpy(s.dungeonClear, d.dungeonClear, sizeof s.dungeonClear);
  std::memcpy(s.storyOpen, d.storyOpen, sizeof s.storyOpen);
  std::memcpy(s.storyUse, d.storyUse, sizeof s.storyUse);
  std::memcpy(s.raidTimes, d.raidTimes, sizeof s.raidTimes);
  return s;
}

void ExpectSame(const Snapshot& want, const Snapshot& got) {
  EXPECT_EQ(got.gold, want.gold);
  EXPECT_EQ(got.jewel, want.jewel);
  EXPECT_EQ(got.sp, want.sp);
  EXPECT_EQ(got.level, want.level);
  EXPECT_EQ(got.exp, want.exp);
  EXPECT_EQ(got.invenSlots, want.invenSlots);
  EXPECT_EQ(got.enterPoint, want.enterPoint);
  EXPECT_EQ(got.buddy, want.buddy);
  EXPECT_EQ(got.mp, want.mp);
  EXPECT_EQ(std::memcmp(got.costume, want.costume, sizeof got.costume), 0);
  EXPECT_EQ(std::memcmp(got.party, want.party, sizeof got.party), 0);
  EXPECT_EQ(got.partyCount, want.partyCount);
  ASSERT_EQ(got.heroes.size(), want.heroes.size());
  for (size_t i = 0; i < got.heroes.size(); ++i) {
    const _UNITSLOT& a = want.heroes[i];
    const _UNITSLOT& b = got.heroes[i];
    EXPECT_EQ(b.hero, a.hero);
    EXPECT_EQ(std::memcmp(b.equip, a.equip, sizeof a.equip), 0) << "hero " << a.hero;
    EXPECT_EQ(b.level, a.level);
    EXPECT_EQ(b.exp, a.exp);
    EXPECT_EQ(b.hp, a.hp);
    EXPECT_EQ(b.awaken, a.awaken);
  }
  EXPECT_EQ(std::memcmp(got.posBuff, want.posBuff, sizeof got.posBuff), 0);
  for (int i = 0; i < kInvenSlotMax; ++i) {
    const _INVENSLOT& a = want.slots[static_cast<size_t>(i)];
    const _INVENSLOT& b = got.slots[static_cast<size_t>(i)];
    EXPECT_EQ(b.item, a.item) << "slot " << i;
    if (a.item < 0) continue;
    EXPECT_EQ(b.upgrade, a.upgrade);
    EXPECT_EQ(b.enforceExp, a.enforceExp);
    EXPECT_EQ(b.grade, a.grade);
    EXPECT_EQ(b.isNew, a.isNew);
    EXPECT_EQ(b.insertTime, a.insertTime);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(std::memcmp(b.jewel, a.jewel, sizeof a.jewel), 0);
    EXPECT_EQ(std::memcmp(b.optType, a.optType, sizeof a.optType), 0);
    EXPECT_EQ(std::memcmp(b.optValue, a.optValue, sizeof a.optValue), 0);
  }
  EXPECT_EQ(got.slotCount, want.slotCount);
  EXPECT_EQ(std::memcmp(got.missionState, want.missionState, sizeof got.missionState), 0);
  EXPECT_EQ(std::memcmp(got.missionProgress, want.missionProgress, sizeof got.missionProgress), 0);
  EXPECT_EQ(std::memcmp(got.dayProgress, want.dayProgress, sizeof got.dayProgress), 0);
  EXPECT_EQ(std::memcmp(got.stageClear, want.stageClear, sizeof got.stageClear), 0);
  EXPECT_EQ(std::memcmp(got.dungeonClear, want.dungeonClear, sizeof got.dungeonClear), 0);
  EXPECT_EQ(std::memcmp(got.storyOpen, want.storyOpen, sizeof got.storyOpen), 0);
  EXPECT_EQ(std::memcmp(got.storyUse, want.storyUse, sizeof got.storyUse), 0);
  EXPECT_EQ(std::memcmp(got.raidTimes, want.raidTimes, sizeof got.raidTimes), 0);
}

TEST_P(Together, ProgressLandsInTheStoreAndEveryGetRestoresIt) {
  // A new account.
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  const uint64_t id = Account();
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(server.Store().AccountExists(id));
  ASSERT_FALSE(mess.empty());
  EXPECT_EQ(mess.back().type, 10000);
  EXPECT_EQ(mess.back().a, 1);

  // The game plays: its own rules register the updates.
  g_Invetory->InsertItem(kGoldCode, 1500, 0);         // gold: UpdateUserInfo
  const int sword = g_Invetory->InsertItem(5, 1, 3);  // an item: UpdateItemInfo
  ASSERT_GE(sword, 0);
  g_Invetory->GetSlot(sword)->upgrade = 2;
  g_Invetory->GetSlot(sword)->jewel[1] = 17;
  HookRegistPacket(kPacketUpdateItemInfo, sword);
  const int potion = g_Invetory->InsertItem(9, 1, 0);
  ASSERT_GE(potion, 0);
  for (int hero : {0, 1, 2, 6}) {
    const int at = g_UnitSlot->Insert(hero);
    _UNITSLOT* s = g_UnitSlot->GetSlot(at);
    s->level = 3 + hero;
    s->exp = 100 * hero;
    s->hp = 250 + hero;
    s->awaken = hero % 3;
    s->equip[0] = hero == 6 ? sword : -1;
    HookRegistPacket(kPacketUpdateUnitInfo, hero);
  }
  g_UnitSlot->SetPositionBuff(2, 5);
  for (int hero : {6, 0, 2}) g_UnitSlot->InsertParty(hero, -1);
  HookRegistPacket(3043);
  g_AchieveMission[4].lmProgress = 77;
  g_AchieveMission[4].lmState = 2;
  g_DayMission[1].lmProgress = 3;
  HookRegistPacket(kPacketMissionSave);
  device.storyOpen[0] = device.storyOpen[1] = 1;
  device.stageClear[0] = 2;
  device.stageClear[1] = 1;
  device.dungeonClear[0] = 2;
  device.raidTimes[2] = {126, 0, 9, 12, 0, 0};
  HookRegistPacket(kPacketStageClear);
  g_SP = 9;
  g_EnterPoint = 4;
  g_BuddyPoint = 30;
  g_Costume[3] = 1;
  g_UnitSlot->accountExp = 880;
  HookRegistPacket(kPacketUpdateUserInfo);
  ASSERT_TRUE(Settle());

  // The store holds what the game sent.
  proto::UserValues user;
  ASSERT_TRUE(server.Store().LoadUser(id, &user));
  EXPECT_EQ(user.gold, 1500);
  EXPECT_EQ(user.sp, 9);
  EXPECT_EQ(user.exp, 880);
  std::vector<proto::UnitValues> units;
  ASSERT_TRUE(server.Store().LoadUnits(id, &units));
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[3].hero, 6);
  EXPECT_EQ(units[3].equip[0], sword);
  std::vector<proto::ItemValues> items;
  ASSERT_TRUE(server.Store().LoadItems(id, &items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].upgrade, 2);
  EXPECT_EQ(items[0].jewel[1], 17);
  int32_t party[4];
  ASSERT_TRUE(server.Store().LoadParty(id, party));
  EXPECT_EQ(party[0], 6);
  proto::PlayValues play;
  ASSERT_TRUE(server.Store().LoadPlay(id, &play));
  EXPECT_EQ(play.stageClear[0], 2);
  EXPECT_EQ(play.raidTimes[12], 126);

  // Every Get, registered against the real server from a fresh device, restores it exactly.
  // (The defaults a fresh play answer would add are already in the progress sent.)
  for (int s : {125, 250, 255}) device.stageClear[s] = 1;
  for (int d : {25, 50, 51}) device.dungeonClear[d] = 1;
  HookRegistPacket(kPacketStageClear);
  ASSERT_TRUE(Settle());
  const Snapshot before = Take(device);
  const DeviceState kept = device;

  NewDevice();
  ResetMissionGlobals();
  g_Enc->SetValue(&g_GOLD, 0);
  g_SP = g_EnterPoint = g_BuddyPoint = 0;
  std::memset(g_Costume, 0, sizeof g_Costume);
  device = DeviceState{};
  std::memset(g_UserID, 0, sizeof g_UserID);
  std::memcpy(g_UserID, &id, sizeof id);
  for (int key : {3018, 3016, 3020, 3022, 3024, 3044}) ctrl->RegistPacket(key, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ExpectSame(before, Take(device));
  EXPECT_EQ(std::memcmp(device.eventTimes, kept.eventTimes, sizeof kept.eventTimes), 0);
  EXPECT_EQ(ctrl->m_TotalPacketPt, 0) << "nothing was missing, so nothing was sent back";
}

TEST_P(Together, TheSmallMessagesAreAnsweredAsTheGameExpects) {
  std::strcpy(g_strInputID, "player one");
  ctrl->RegistPacket(3054, -1, -1, -1);  // a good name goes on to register
  ASSERT_TRUE(Settle());
  const uint64_t id = Account();
  ASSERT_NE(id, 0u);

  ctrl->RegistPacket(3027, -1, -1, -1);
  ctrl->RegistPacket(3048, 1, 2, 3);
  ctrl->RegistPacket(3055, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ASSERT_NE(g_Box, nullptr) << "the notice box";
  EXPECT_EQ(device.reStart, 0) << "the version is current";

  ctrl->RegistPacket(3056, -1, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(device.exitGame, 1);
  EXPECT_TRUE(WaitLogged("ended play"));

  // A name the server does not accept: message 33, nothing registered.
  std::memset(g_strInputID, 0, sizeof g_strInputID);
  mess.clear();
  ctrl->RegistPacket(3054, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ASSERT_FALSE(mess.empty());
  EXPECT_EQ(mess.back().type, 33);
}

INSTANTIATE_TEST_SUITE_P(Backends, Together, kBackends, BackendName);

}  // namespace
}  // namespace servertest
