// Story missions: the mission file byte for byte and its repairs, activation, counting the field
// events, the rewards with their requests and lobby events, story progress and the banner.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "support/HookTestUtil.h"
#include "tests/data/DataTestUtil.h"

namespace {

// Writes mission files byte for byte, loads them into g_Mission and drives it with Insert,
// CheckMission, MissionComplete and the banner calls. What the missions pay is read from the
// globals they change, while the hooks set by the fixture record requests in g_Packets and mission
// boxes in g_Boxes. All of this is shared state, so MissionTest resets it before and after each
// test. A world has to be loaded before its missions can be activated, and loading another one
// empties the active list.
struct Reward {
  int kind = kRewardNone;
  int value = 0;
  int value2 = 0;
};

// The default texts let a test give only numbers and rewards. Such a mission takes 6 + 3 * 10 + 4
// + 9 = 49 bytes in the file: three numbers, three rewards, two lengths, and the letters of
// "title" and "text".
struct MissionDesc {
  int type, param, target;
  std::vector<Reward> rewards;  // up to three; the rest pay nothing
  std::string title = "title";
  std::string text = "text";
};

// The ".mis" bytes: a count, then per mission its numbers, three rewards and two texts.
std::vector<uint8_t> MissionFile(const std::vector<MissionDesc>& missions, std::optional<int> count = {}) {
  std::vector<uint8_t> b;
  auto i16 = [&b](int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  // The cast to unsigned comes before the shift so that negative values such as INT_MIN are split
  // into their plain bytes, lowest first.
  auto i32 = [&b](int v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  };
  auto text = [&](const std::string& s) {
    // The length counts bytes, not characters, and no terminator is written. In UTF-8 the Korean
    // text used below has five syllables of three bytes and a space, so its length is 16.
    i16(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  // A given count is written whatever the list holds, which is how the damaged files lie about
  // their size.
  i32(count.value_or(static_cast<int>(missions.size())));
  for (const MissionDesc& m : missions) {
    i16(m.type);
    i16(m.param);
    i16(m.target);
    for (int r = 0; r < kMisRewardCount; ++r) {
      const Reward w = r < static_cast<int>(m.rewards.size()) ? m.rewards[r] : Reward{};
      // The file stores reward kinds relative to kRewardNone, so "no reward" is a 0 and the loader
      // has to add the constant back.
      i16(w.kind - kRewardNone);
      i32(w.value);
      i32(w.value2);
    }
    text(m.title);
    text(m.text);
  }
  return b;
}

// Keeps only the request key and its first parameter; the other two are dropped by the hook. The
// comparison lets whole request lists be checked, order included.
struct Packet {
  int key, p1;
  bool operator==(const Packet&) const = default;
};
std::vector<Packet> g_Packets;
std::vector<int> g_Boxes;

class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    g_Enc = new CEncryption;
    g_Mission = new CMissionCtrl;
    SaveHooks hooks;
    hooks.RegistPacket = [](int key, int p1, int, int) { g_Packets.push_back({key, p1}); };
    // Mission and lobby events are forwarded instead of being recorded, so their effect is seen in
    // the counters, such as lmProgress in PaysEveryRewardKind.
    hooks.CheckMission = ForwardCheckMission;
    hooks.CheckLobbyMission = ForwardCheckLobbyMission;
    SetSaveHooks(hooks);
    testhooks::SetSaveHook(&SaveHooks::MissionBox, [](int mission) { g_Boxes.push_back(mission); });
  }
  void TearDown() override { Reset(); }
  // Run at both ends of a test: the recorded lists live outside the fixture and would otherwise
  // carry over into the next one.
  static void Reset() {
    ResetMissionGlobals();
    ResetItemRosterGlobals();
    ResetDataGlobals();
    g_Packets.clear();
    g_Boxes.clear();
  }
  // Loads the missions as the world's file.
  void LoadMissions(const std::vector<MissionDesc>& missions) {
    package.Write("map/thema1/world1.mis", MissionFile(missions));
    ASSERT_EQ(g_Mission->Load("map/thema1/world1.mis"), static_cast<int>(missions.size()));
  }
  // Gold is held in encoded form, so it is read through g_Enc, which SetUp must have created
  // first.
  int Gold() { return g_Enc->GetValue(&g_GOLD); }

  TempPackage package;
};

TEST_F(MissionTest, ReadsTheMissionsAsStored) {
  LoadMissions({
      {kMisCollect,
       2000,
       3,
       {{kRewardGold, 100, 0}, {kRewardItem, 2001, 2}, {kRewardSP, 5, 0}},
       "Herbs",
       "Pick 3"},
      {kMisTalk, 7, 1, {{kRewardExp, 40, 0}}, "", "한국어 설명"},
  });
  const _STORYMISSION* m = g_Mission->GetMission(0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->misType, kMisCollect);
  EXPECT_EQ(m->misParam, 2000);
  EXPECT_EQ(m->misTarget, 3);
  EXPECT_EQ(m->rewardKind[0], kRewardGold);
  EXPECT_EQ(m->rewardKind[1], kRewardItem);
  EXPECT_EQ(m->rewardValue[1], 2001);
  EXPECT_EQ(m->rewardValue2[1], 2);
  EXPECT_EQ(m->rewardKind[2], kRewardSP);
  EXPECT_STREQ(m->misTitle, "Herbs");
  EXPECT_STREQ(m->misText, "Pick 3");
  // The second mission was given one reward; its unused places read back as kRewardNone.
  EXPECT_EQ(g_Mission->GetMission(1)->rewardKind[1], kRewardNone);
  EXPECT_STREQ(g_Mission->GetMission(1)->misText, "한국어 설명");
  // Index 2 equals the count and is the first one past the end; it gives null, not an empty
  // mission.
  EXPECT_EQ(g_Mission->GetMission(2), nullptr);
  // Loading only makes missions available; none is active until Insert or RestoreActive.
  EXPECT_EQ(g_Mission->GetActiveCount(), 0);
}

TEST_F(MissionTest, RepairsDamagedMissionFiles) {
  LogCapture log;
  // An unknown reward kind pays nothing; over-long texts keep 119 bytes and the next mission is read.
  package.Write("a.mis", MissionFile({{kMisZone, 1, 1, {{kRewardNone + 9, 5, 0}}, std::string(130, 't'), "x"},
                                      {kMisZone, 2, 1, {}, "second", "y"}}));
  ASSERT_EQ(g_Mission->Load("a.mis"), 2);
  // The kind is written as 9 and would come back as kRewardNone + 9, which the loader does not
  // know.
  EXPECT_EQ(g_Mission->GetMission(0)->rewardKind[0], kRewardNone);
  // The title has 130 bytes and 119 are kept. The other 11 must still be skipped, or the text and
  // the next mission would be read from the wrong place.
  EXPECT_EQ(std::string(g_Mission->GetMission(0)->misTitle), std::string(kMisTitleSize - 1, 't'));
  EXPECT_STREQ(g_Mission->GetMission(1)->misTitle, "second");

  // Counts the file cannot hold are cut; a mission cut off by the end of the file is dropped.
  std::vector<uint8_t> cut = MissionFile({{kMisZone, 1, 1, {}}, {kMisZone, 2, 1, {}}});
  // The file is 4 + 2 * 49 = 102 bytes long. Without its last three, the second mission lacks most
  // of "text" and is dropped whole.
  cut.resize(cut.size() - 3);
  package.Write("cut.mis", cut);
  EXPECT_EQ(g_Mission->Load("cut.mis"), 1);
  package.Write("many.mis", MissionFile({{kMisZone, 1, 1, {}}}, 1000000));
  EXPECT_EQ(g_Mission->Load("many.mis"), 1);
  package.Write("neg.mis", MissionFile({{kMisZone, 1, 1, {}}}, INT_MIN));
  // A negative count gives no missions, even though a complete one follows it.
  EXPECT_EQ(g_Mission->Load("neg.mis"), 0);
  EXPECT_EQ(g_Mission->Load("missing.mis"), 0);
  // One log spans all the loads above. The check is a lower bound, so it does not fix how many
  // lines each repair writes.
  EXPECT_GE(log.lines.size(), 5u);
}

TEST_F(MissionTest, InsertActivatesOnceAndIgnoresIndicesOutsideTheWorld) {
  LoadMissions({{kMisZone, 1, 1, {}}, {kMisZone, 2, 1, {}}});
  // A new banner starts out shown, and Insert leaves a shown banner alone. It has to be hidden
  // first for the pop to be visible in the state.
  g_Mission->bannerState = kBannerHidden;
  g_Mission->bannerY = kBannerHiddenY;
  g_Mission->Insert(1);
  g_Mission->Insert(1);
  for (int bad : {-1, 2, 1000}) g_Mission->Insert(bad);
  ASSERT_EQ(g_Mission->GetActiveCount(), 1);
  EXPECT_EQ(g_Mission->GetActive(0)->mission, 1);
  EXPECT_EQ(g_Mission->GetActive(0)->state, kMisInProgress);
  EXPECT_EQ(g_Mission->GetActive(0)->progress, 0);
  EXPECT_EQ(g_Mission->bannerState, kBannerPopping);
  // Loading the next world empties the active list.
  LoadMissions({{kMisZone, 1, 1, {}}});
  EXPECT_EQ(g_Mission->GetActiveCount(), 0);
}

TEST_F(MissionTest, ACollectMissionCompletesOnTheLastPickUpAndPaysOnce) {
  // Chooses the entry of g_StageProgress that the completed mission is counted in.
  g_PlayWorldIndex = 1;
  LoadMissions({{kMisCollect, 2000, 3, {{kRewardGold, 100, 0}}}, {kMisDefeat, 11, 1, {}}});
  g_Mission->Insert(0);
  g_Mission->Insert(1);
  g_Mission->CheckMission(kMisCollect, 2001, 0);  // another item
  g_Mission->CheckMission(kMisDefeat, 2000, 0);   // the code of the item, but another type
  g_Mission->CheckMission(kMisCollect, 2000, 0);
  g_Mission->CheckMission(kMisCollect, 2000, 0);
  // Two of three pick-ups: the events with the wrong code or type did not count, and nothing is
  // paid yet.
  EXPECT_EQ(g_Mission->FindActive(0)->progress, 2);
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(g_Boxes.empty());
  g_Mission->CheckMission(kMisCollect, 2000, 0);
  EXPECT_EQ(g_Mission->FindActive(0)->state, kMisCompleted);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(g_Boxes, std::vector<int>{0});
  // Story progress is the number of completed missions, here one of the two active ones.
  EXPECT_EQ(g_StageProgress[1], 1);
  // A fourth pick-up finds the mission completed, so neither the progress nor the gold moves
  // again.
  g_Mission->CheckMission(kMisCollect, 2000, 0);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(g_Mission->FindActive(0)->progress, 3);
  EXPECT_EQ(g_Mission->FindActive(1)->state, kMisInProgress);
}

// For these types the target is not a number of events but a second value to match. The talk
// mission with target 2 is completed by a single event (7, 2), while (7, 1) and (6, 2) each miss
// in one value.
TEST_F(MissionTest, TalkAndZoneMissionsNeedBothValues) {
  LoadMissions({{kMisTalk, 7, 2, {}}, {kMisZone, 4, 1, {}}});
  g_Mission->Insert(0);
  g_Mission->Insert(1);
  g_Mission->CheckMission(kMisTalk, 7, 1);
  g_Mission->CheckMission(kMisTalk, 6, 2);
  g_Mission->CheckMission(kMisZone, 4, 0);
  EXPECT_EQ(g_Mission->GetCompletedCount(), 0);
  g_Mission->CheckMission(kMisTalk, 7, 2);
  g_Mission->CheckMission(kMisZone, 4, 1);
  EXPECT_EQ(g_Mission->GetCompletedCount(), 2);
  EXPECT_EQ(g_Boxes, (std::vector<int>{0, 1}));
}

// Completion has to test for a target reached or passed. Comparing for equality after counting, 1
// against 0 and 8 against 2, would leave both missions open for good.
TEST_F(MissionTest, ATargetAlreadyReachedCompletesOnTheNextMatch) {
  LoadMissions({{kMisDefeat, 11, 0, {}}, {kMisCollect, 5, 2, {}}});
  g_Mission->Insert(0);
  ASSERT_TRUE(g_Mission->RestoreActive(1, kMisInProgress, 7));  // a saved progress past the target
  g_Mission->CheckMission(kMisDefeat, 11, 0);
  g_Mission->CheckMission(kMisCollect, 5, 0);
  EXPECT_EQ(g_Mission->GetCompletedCount(), 2);
}

TEST_F(MissionTest, RestoreActiveTakesOnlyEntriesOfThisWorld) {
  LoadMissions({{kMisZone, 1, 1, {}}, {kMisZone, 2, 1, {}}});
  EXPECT_TRUE(g_Mission->RestoreActive(1, kMisCompleted, 0));
  // Mission 1 is already active, and a second entry is refused even though its state differs.
  EXPECT_FALSE(g_Mission->RestoreActive(1, kMisInProgress, 0));
  EXPECT_FALSE(g_Mission->RestoreActive(2, kMisInProgress, 0));
  EXPECT_FALSE(g_Mission->RestoreActive(-1, kMisInProgress, 0));
  // Mission 0 exists and is not active yet, so only the state 0 can cause this refusal.
  EXPECT_FALSE(g_Mission->RestoreActive(0, 0, 0));
  EXPECT_EQ(g_Mission->GetActiveCount(), 1);
  // Clearing the list also lifts the ban on duplicates, so mission 1 can be restored again.
  g_Mission->ClearActive();
  EXPECT_TRUE(g_Mission->RestoreActive(0, kMisInProgress, 0));
  EXPECT_TRUE(g_Mission->RestoreActive(1, kMisInProgress, 0));
  EXPECT_EQ(g_Mission->GetActiveCount(), 2);
}

TEST_F(MissionTest, StoryProgressKeepsTheBestCountOfChaptersOnly) {
  LoadMissions({{kMisZone, 1, 1, {}}, {kMisZone, 2, 1, {}}});
  // Each case ends with two completed missions. World 0 rises from 0 to 2 and world 4 from 1 to 2,
  // but world 3 keeps its 5, because a lower count never replaces a better one.
  const struct { int world, before, after; } cases[] = {{0, 0, 2}, {3, 5, 5}, {4, 1, 2}};
  for (const auto& c : cases) {
    g_PlayWorldIndex = c.world;
    g_StageProgress[c.world] = c.before;
    g_Mission->ClearActive();
    // The restored mission counts towards the total as already completed; the event on mission 1
    // then brings the count to two and triggers the update.
    g_Mission->RestoreActive(0, kMisCompleted, 0);
    g_Mission->Insert(1);
    g_Mission->CheckMission(kMisZone, 2, 1);
    EXPECT_EQ(g_StageProgress[c.world], c.after) << "world " << c.world;
  }
  // The prologue and the special worlds have no entry: nothing is written anywhere.
  for (int world : {-1, 5, 99, 100}) {
    // All entries start from zero, so a write to any of them shows, not just one at the world's
    // own index.
    std::fill(std::begin(g_StageProgress), std::end(g_StageProgress), 0);
    g_PlayWorldIndex = world;
    g_Mission->ClearActive();
    g_Mission->Insert(1);
    g_Mission->CheckMission(kMisZone, 2, 1);
    for (int p : g_StageProgress) EXPECT_EQ(p, 0) << "world " << world;
  }
}

TEST_F(MissionTest, PaysEveryRewardKind) {
  g_UnitSlot = new CUnitSlot;
  g_UnitSlot->Insert(0);
  g_UnitSlot->Insert(5);
  g_UnitSlot->Insert(2);
  // Heroes 5 and 2 join the party with a gap between their places, and hero 0 stays out, so the
  // experience has to go to party members and not to the whole roster.
  g_UnitSlot->InsertParty(5, 0);
  g_UnitSlot->InsertParty(2, 3);
  g_Invetory = new CInventory;
  _ITEMDATA potion = {};
  potion.code = 2000;
  potion.kind = kItemKindStackFirst;
  g_Invetory->SetItemTable({potion});
  // A daily gold mission and a diamond achievement observe the lobby events of the rewards.
  g_DayMission[0] = {0, "", kLobbyEventGold, 0, 0, 1000000, kRewardGold, 1, kLobbyRunning};
  g_AchieveMission[0] = {0, "", kLobbyEventJewel, 0, 0, 1000000, kRewardGold, 1, kLobbyRunning};
  // Starts above zero to show that the reward of 4 is added, giving 7, and does not overwrite the
  // value.
  g_MP = 3;
  LoadMissions({
      {kMisZone, 1, 1, {{kRewardExp, 40, 0}, {kRewardGold, 250, 0}, {kRewardItem, 2000, 3}}},
      {kMisZone, 2, 1, {{kRewardJewel, 7, 0}, {kRewardSP, 4, 0}, {kRewardNone, 99, 99}}},
  });
  // Called directly, without Insert: paying needs only a valid mission index, not an active entry.
  g_Mission->MissionComplete(0);
  EXPECT_EQ(g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(5))->exp, 40);
  EXPECT_EQ(g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(2))->exp, 40);
  EXPECT_EQ(g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(0))->exp, 0);  // not in the party
  EXPECT_EQ(g_UnitSlot->GetLevel(5), g_UnitSlot->GetLevel(0));         // no level check
  EXPECT_EQ(Gold(), 250);
  EXPECT_EQ(g_Invetory->CheckItem(2000), 3);
  EXPECT_EQ(g_DayMission[0].lmProgress, 250);
  const std::vector<Packet> expected = {
      {kPacketUpdateUnitInfo, 5}, {kPacketUpdateUnitInfo, 2}, {kPacketUpdateUserInfo, -1}};
  // Only the first three requests are compared, in the order in which the rewards are stored;
  // later ones are left open.
  EXPECT_EQ(std::vector<Packet>(g_Packets.begin(), g_Packets.begin() + 3), expected);

  g_Packets.clear();
  g_Mission->MissionComplete(1);
  EXPECT_EQ(g_Enc->GetValue(&g_Jewel), 7);
  EXPECT_EQ(g_AchieveMission[0].lmProgress, 7);
  EXPECT_EQ(g_MP, 7);
  // The third reward is kRewardNone with values of 99 and must send and pay nothing, so this is
  // the only request of the mission.
  EXPECT_EQ(g_Packets, (std::vector<Packet>{{kPacketUpdateUserInfo, -1}}));
  EXPECT_EQ(g_Boxes, (std::vector<int>{0, 1}));
  g_Mission->MissionComplete(2);  // no such mission
  EXPECT_EQ(g_Boxes.size(), 2u);
}

TEST_F(MissionTest, GoldRewardsCarryTheBoostBonusOutsideTheArena) {
  // From four boosts on, a tenth is added and rounded down: 255 / 10 gives 25, so 280 is paid.
  // Three boosts add nothing, and in mode 2 even six do not.
  const struct { int buffs, dungeon, gold; } cases[] = {{3, 0, 255}, {4, 0, 280}, {4, 1, 280}, {6, 2, 255}};
  LoadMissions({{kMisZone, 1, 1, {{kRewardGold, 255, 0}}}});
  for (const auto& c : cases) {
    // The same mission is completed four times and pays each time, so the gold is cleared for
    // every case. Paying only once is the work of CheckMission, which passes over completed
    // entries.
    g_Enc->SetValue(&g_GOLD, 0);
    g_BuffCnt = c.buffs;
    g_Dungeon = c.dungeon;
    g_Mission->MissionComplete(0);
    EXPECT_EQ(Gold(), c.gold) << c.buffs << " boosts, mode " << c.dungeon;
  }
}

TEST_F(MissionTest, BannerPopsShowsAndHides) {
  // The reference stays good for the whole test, because LoadMissions fills the existing object
  // and does not create a new one.
  CMissionCtrl& m = *g_Mission;
  EXPECT_EQ(m.bannerState, kBannerShown);
  EXPECT_EQ(m.bannerY, 0);
  // The hide mark of a shown banner; the show mark does nothing then.
  EXPECT_FALSE(m.TouchBanner(10, 110));
  EXPECT_FALSE(m.TouchBanner(140, 127));
  EXPECT_TRUE(m.TouchBanner(155, 101));
  // The touch only changes the state; the banner moves later, one step for each call of Process.
  EXPECT_EQ(m.bannerState, kBannerHiding);
  for (int i = 0; i < 13; ++i) m.Process();
  EXPECT_EQ(m.bannerY, kBannerHiddenY);
  EXPECT_EQ(m.bannerState, kBannerHidden);

  // A pop comes down, stays for 180 frames in all and goes back up.
  LoadMissions({{kMisZone, 1, 1, {}}});
  m.Insert(0);
  EXPECT_EQ(m.bannerState, kBannerPopping);
  for (int i = 0; i < 13; ++i) m.Process();
  EXPECT_EQ(m.bannerY, 0);
  // These 167 calls and the 13 above make 180, so the time on screen includes the way down. The
  // next call takes the first step up, by 10.
  for (int i = 13; i < 180; ++i) m.Process();
  EXPECT_EQ(m.bannerY, 0);
  m.Process();
  EXPECT_EQ(m.bannerY, -10);
  for (int i = 0; i < 12; ++i) m.Process();
  EXPECT_EQ(m.bannerY, kBannerHiddenY);
  EXPECT_EQ(m.bannerState, kBannerHidden);
  // The timer has to be back at zero, or the next pop would be cut short.
  EXPECT_EQ(m.bannerTimer, 0);

  // The show mark of a hidden banner.
  EXPECT_FALSE(m.TouchBanner(20, 110));
  EXPECT_TRUE(m.TouchBanner(1, 126));
  // Opened by touch, the banner ends as kBannerShown and not as a pop, so no timer will hide it
  // again.
  for (int i = 0; i < 13; ++i) m.Process();
  EXPECT_EQ(m.bannerState, kBannerShown);
  EXPECT_EQ(m.bannerY, 0);
  // A shown banner stays where it is when a mission is given.
  LoadMissions({{kMisZone, 1, 1, {}}});
  m.Insert(0);
  // Had Insert turned this into a pop, a banner the player keeps open would hide itself after 180
  // frames.
  EXPECT_EQ(m.bannerState, kBannerShown);
}

}  // namespace
