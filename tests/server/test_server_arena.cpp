// Two real devices' network controllers and the real game server on loopback play the arena's
// handshake and match: pairing, the parties, the shared start, the relayed moves, the result and
// its scores in the store, and what leaving, a cancelled matching or a lost connection does.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/ListData.h"
#include "data/SaveHooks.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "net/ArenaOpponent.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetArenaLinks.h"
#include "net/NetGlobals.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"
#include "proto/ArenaMessages.h"
#include "render/CQuestBox.h"

namespace servertest {
namespace {

struct ArenaMess {
  int type, a, b;
};

// One device: its controller and the objects and globals of its own game. The test plays both
// devices in one process, so it swaps the globals in before each step of a device.
struct ArenaDevice {
  CNetWorkCtrl* ctrl = nullptr;
  CUtil util;
  CEncryption enc;
  CUnitSlot roster;
  char nick[100] = {};
  int items[kNetArenaItems] = {};
  int newHero = -1;
  int battles = 0;
  std::vector<ArenaMess> mess;
  std::vector<uint8_t> saved;  // its globals while the other device runs
};

// The globals one device's arena messages read and write.
struct ArenaSpan {
  void* p;
  size_t n;
};
const ArenaSpan kArenaDeviceGlobals[] = {
    {g_UserID, sizeof g_UserID},
    {g_OppsiteID, sizeof g_OppsiteID},
    {&g_RoomCreator, sizeof g_RoomCreator},
    {g_StartID, sizeof g_StartID},
    {g_RuneListBuffer, sizeof g_RuneListBuffer},
    {&g_RuneListPt, sizeof g_RuneListPt},
    {g_RecvRuneBuffer, sizeof g_RecvRuneBuffer},
    {g_RecVRuneList, sizeof g_RecVRuneList},
    {&g_RecvRuneCnt, sizeof g_RecvRuneCnt},
    {g_debugBuffer, sizeof g_debugBuffer},
    {&g_debugCnt, sizeof g_debugCnt},
    {g_strOppName, sizeof g_strOppName},
    {&g_OppContinueWin, sizeof g_OppContinueWin},
    {&g_OppGrade, sizeof g_OppGrade},
    {g_OppsiteInfo, sizeof g_OppsiteInfo},
    {&g_Dungeon, sizeof g_Dungeon},
    {&g_MP, sizeof g_MP},
    {&g_SP, sizeof g_SP},
    {&g_RememberSP, sizeof g_RememberSP},
    {&g_PlayArenaCnt, sizeof g_PlayArenaCnt},
    {&g_EnterPoint, sizeof g_EnterPoint},
    {&g_ArenaContinueWin, sizeof g_ArenaContinueWin},
    {&g_UserGrade, sizeof g_UserGrade},
    {&g_GOLD, sizeof g_GOLD},
    {&g_Jewel, sizeof g_Jewel},
};

class ArenaPairTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::SetClock(&m_Clock);
    engine::SetLogSink([](std::string_view) {});
    ResetNetGlobals();
    ResetAccountGlobals();
    ResetArenaGlobals();
    ResetArenaOpponents();
    g_Dungeon = 0;
    const char names[] = "a;b;c;d;e;f;g;h;";
    CUtil::ParseListData(&g_UnitName, names, static_cast<int>(sizeof names - 1));
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable(std::vector<_ITEMDATA>(20));
    SaveHooks hooks;
    hooks.SceneMessage = [](int type, int x, int y, int) { s_Active->mess.push_back({type, x, y}); };
    hooks.RegistPacket = &CNetWorkCtrl::RegistRequest;
    SetSaveHooks(hooks);
    CNetWorkCtrl::SetRequestQueueOnline(true);
    CNetWorkCtrl::SetGameServer("127.0.0.1", Port());
    size_t total = 0;
    for (const ArenaSpan& s : kArenaDeviceGlobals) total += s.n;
    for (ArenaDevice* d : {&a, &b}) {
      d->saved.assign(total, 0);
      d->ctrl = new CNetWorkCtrl();
    }
    s_Active = nullptr;
    a.roster.Insert(1);
    a.roster.InsertParty(1, 0);
    b.roster.Insert(2);
    b.roster.Insert(3);
    b.roster.InsertParty(2, 0);
    b.roster.InsertParty(3, 1);
    MakeAccount(a, kAccountA, "alpha");
    MakeAccount(b, kAccountB, "beta");
  }

  void TearDown() override {
    Activate(nullptr);
    for (ArenaDevice* d : {&a, &b}) {
      delete d->ctrl;
      d->ctrl = nullptr;
    }
    g_NetWorkCtrl = nullptr;
    g_Util = nullptr;
    g_Enc = nullptr;
    g_UnitSlot = nullptr;
    delete g_NetWorkBox;
    g_NetWorkBox = nullptr;
    delete g_Invetory;
    g_Invetory = nullptr;
    CUtil::ParseListFree(&g_UnitName);
    CNetWorkCtrl::SetRequestQueueOnline(false);
    CNetWorkCtrl::SetGameServer("127.0.0.1", kGameServerPort);
    ResetSaveHooks();
    SetNetProgressLinks(NetProgressLinks{});
    SetNetArenaLinks(NetArenaLinks{});
    g_Dungeon = 0;
    engine::SetLogSink(nullptr);
    engine::SetClock(nullptr);
    ServerTest::TearDown();
  }

  // Makes `d` the device whose globals are live (nullptr: none).
  void Activate(ArenaDevice* d) {
    if (s_Active == d) return;
    if (s_Active != nullptr) {
      size_t at = 0;
      for (const ArenaSpan& s : kArenaDeviceGlobals) {
        std::memcpy(s_Active->saved.data() + at, s.p, s.n);
        at += s.n;
      }
    }
    s_Active = d;
    if (d == nullptr) return;
    size_t at = 0;
    for (const ArenaSpan& s : kArenaDeviceGlobals) {
      std::memcpy(s.p, d->saved.data() + at, s.n);
      at += s.n;
    }
    g_NetWorkCtrl = d->ctrl;
    g_Util = &d->util;
    g_Enc = &d->enc;
    g_UnitSlot = &d->roster;
    NetProgressLinks l;
    l.nickName = d->nick;
    l.nickNameSize = sizeof d->nick;
    SetNetProgressLinks(l);
    NetArenaLinks al;
    al.itemSelect = d->items;
    al.getHeroIdx = &d->newHero;
    al.firstArenaDone = [] { return true; };
    al.markFirstArena = [] {};
    al.startBattle = [] { ++s_Active->battles; };
    SetNetArenaLinks(al);
  }

  void MakeAccount(ArenaDevice& d, uint64_t id, const char* nick) {
    ASSERT_TRUE(server.Store().CreateAccount(id));
    Activate(&d);
    std::memcpy(g_UserID, &id, sizeof id);
    std::strcpy(d.nick, nick);
    g_EnterPoint = 5;
  }

  // One frame of 50 ms on each device, with a little real time for the server.
  void Step() {
    m_Clock.AdvanceMillis(50);
    for (ArenaDevice* d : {&a, &b}) {
      Activate(d);
      d->ctrl->Process();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  template <typename Done>
  bool StepUntil(Done done, int frames = 2000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  static bool Got(const ArenaDevice& d, int type, int a) {
    for (const ArenaMess& m : d.mess)
      if (m.type == type && m.a == a) return true;
    return false;
  }

  // Each device on `d` asks for a match as the arena lobby does.
  void AskForMatch(ArenaDevice& d) {
    Activate(&d);
    for (int key : {3001, 3002, 3004}) d.ctrl->RegistPacket(key, -1, -1, -1);
  }

  // Both devices through the handshake into a started match.
  void StartMatch() {
    AskForMatch(a);
    ASSERT_TRUE(StepUntil([&] { return Logged("waits for an opponent"); }));
    AskForMatch(b);
    ASSERT_TRUE(StepUntil([&] { return a.battles == 1 && b.battles == 1; }));
  }

  // A device's global as it holds it (saved while it is not the active one).
  const uint8_t* SavedBytes(ArenaDevice& d, const void* global) {
    Activate(nullptr);
    size_t at = 0;
    for (const ArenaSpan& s : kArenaDeviceGlobals) {
      if (s.p == global) return d.saved.data() + at;
      at += s.n;
    }
    ADD_FAILURE() << "not a device global";
    return d.saved.data();
  }
  template <typename T>
  T Saved(ArenaDevice& d, const void* global) {
    T v;
    std::memcpy(&v, SavedBytes(d, global), sizeof v);
    return v;
  }

  proto::UserValues Stored(uint64_t id) {
    proto::UserValues v;
    EXPECT_TRUE(server.Store().LoadUser(id, &v));
    return v;
  }

  static constexpr uint64_t kAccountA = 0x00A0000000000001ull;
  static constexpr uint64_t kAccountB = 0x00B0000000000002ull;
  ArenaDevice a, b;
  static inline ArenaDevice* s_Active = nullptr;

 private:
  engine::FakeClock m_Clock;
};

using ArenaPair = ArenaPairTest;

TEST_P(ArenaPair, AMatchIsPairedStartedRelayedAndScoredOnBothAccounts) {
  Activate(&a);
  g_UserGrade = 2;
  g_ArenaContinueWin = 25;
  a.items[1] = 1;
  g_Enc->SetValue(&g_GOLD, 800);
  Activate(&b);
  g_UserGrade = 0;
  StartMatch();

  // The room creator is the one who waited; both hold the other's party and the same material.
  EXPECT_EQ(Saved<uint8_t>(a, &g_RoomCreator), 1);
  EXPECT_EQ(Saved<uint8_t>(b, &g_RoomCreator), 0);
  EXPECT_EQ(Saved<uint64_t>(a, g_OppsiteID), kAccountB);
  EXPECT_EQ(Saved<uint64_t>(b, g_OppsiteID), kAccountA);
  Activate(&a);
  EXPECT_EQ(g_OppsiteInfo[0].hero, 2);
  EXPECT_EQ(g_OppsiteInfo[1].hero, 3);
  EXPECT_EQ(g_OppsiteInfo[2].hero, -1);
  EXPECT_EQ(g_Enc->GetValue(&g_GOLD), 300) << "one battle item paid";
  Activate(&b);
  EXPECT_EQ(g_OppsiteInfo[0].hero, 1);
  EXPECT_EQ(g_OppsiteInfo[0].arenaItem[1], 1);
  EXPECT_EQ(g_OppsiteInfo[1].hero, -1);
  const uint64_t first = Saved<uint64_t>(a, g_StartID);
  EXPECT_TRUE(first == kAccountA || first == kAccountB);
  EXPECT_EQ(Saved<uint64_t>(b, g_StartID), first);
  EXPECT_EQ(std::memcmp(a.util.randTable, b.util.randTable, sizeof(int16_t) * kRandDrawnEntries), 0);
  EXPECT_EQ(
      std::memcmp(SavedBytes(a, g_RuneListBuffer), SavedBytes(b, g_RuneListBuffer), proto::kRuneListSize), 0)
      << "the same rune list";
  for (ArenaDevice* d : {&a, &b}) {
    EXPECT_EQ(Saved<int>(*d, &g_Dungeon), kBattleArena);
    EXPECT_EQ(Saved<int>(*d, &g_EnterPoint), 4);
    EXPECT_EQ(d->ctrl->m_MatchState, kMatchHidden);
  }

  // Names and stand-by: each is told the other is ready once both are.
  for (ArenaDevice* d : {&a, &b}) {
    Activate(d);
    d->ctrl->SendNickName();
  }
  Activate(&a);
  a.ctrl->SendStandBy();
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(Got(b, 13, 1)) << "one device alone is not both";
  Activate(&b);
  b.ctrl->SendStandBy();
  ASSERT_TRUE(StepUntil([&] { return Got(a, 13, 1) && Got(b, 13, 1); }));
  Activate(&a);
  EXPECT_STREQ(g_strOppName, "beta");
  Activate(&b);
  EXPECT_STREQ(g_strOppName, "alpha");

  // A's rune log and its turn change reach B; A's own copies are ignored.
  char log[8 + 10] = {};
  proto::PutI32(reinterpret_cast<uint8_t*>(log), 0, 2);
  const uint8_t entries[10] = {10, 0, 24, 24, 0, 10, 2, 3, 1, 0};
  std::memcpy(log + 8, entries, sizeof entries);
  Activate(&a);
  a.ctrl->SendGameData(log, sizeof log);
  a.ctrl->SendTurnChange();
  ASSERT_TRUE(StepUntil([&] { return Got(a, 11, 1) && Got(b, 11, 0); }));
  EXPECT_TRUE(Got(b, 9, 2));
  EXPECT_FALSE(Got(a, 9, 2));
  Activate(&b);
  EXPECT_EQ(g_RecvRuneBuffer[7], 3);

  // A wins: both hear it, and the store holds both new standings.
  Activate(&a);
  a.ctrl->SendResult(true);
  ASSERT_TRUE(StepUntil([&] { return Got(a, 12, 1) && Got(b, 12, 0); }));
  ASSERT_TRUE(StepUntil([&] { return Stored(kAccountA).winStreak == 26; }));
  EXPECT_EQ(Stored(kAccountA).score, 52);
  EXPECT_EQ(Stored(kAccountB).score, -5);
  EXPECT_EQ(Stored(kAccountB).winStreak, 0);

  // A second result for the same match changes nothing.
  Activate(&b);
  b.ctrl->SendResult(true);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(Stored(kAccountB).score, -5);
  EXPECT_TRUE(Logged("after the match was decided"));
}

TEST_P(ArenaPair, AHostileOpponentsMessagesAreDroppedAndTheMatchGoesOn) {
  StartMatch();
  Activate(&a);
  a.util.randCursor = 321;
  // B's device sends what no honest device would: 51 entries, a cell off the board, a row of 9,
  // a focus of 7, a snapshot cursor of 5000 and a snapshot board kind of 9.
  auto gameData = [](int32_t n, uint8_t col, uint8_t row) {
    std::vector<char> d(8 + 5 * static_cast<size_t>(std::max(n, 1)));
    proto::PutI32(reinterpret_cast<uint8_t*>(d.data()), 0, n);
    for (int i = 0; i < std::max(n, 1); ++i) {
      d[8 + 5 * i + 2] = static_cast<char>(col);
      d[8 + 5 * i + 3] = static_cast<char>(row);
    }
    return d;
  };
  auto snapshot = [](int32_t cursor, uint8_t kind) {
    std::vector<char> d(66, static_cast<char>(kind));
    proto::PutI32(reinterpret_cast<uint8_t*>(d.data()), 0, cursor);
    return d;
  };
  Activate(&b);
  std::vector<char> many = gameData(51, 1, 1), offBoard = gameData(1, 12, 0), good = gameData(1, 4, 2);
  std::vector<char> farCursor = snapshot(5000, 1), badKind = snapshot(7, 9), fine = snapshot(17, 2);
  b.ctrl->SendGameData(many.data(), static_cast<int>(many.size()));
  b.ctrl->SendGameData(offBoard.data(), static_cast<int>(offBoard.size()));
  b.ctrl->SendGameAction(1, 9);
  b.ctrl->SendGameAction(0, 7);
  b.ctrl->SendSync(farCursor.data(), static_cast<int>(farCursor.size()));
  b.ctrl->SendSync(badKind.data(), static_cast<int>(badKind.size()));
  // Then honest ones: A takes them.
  b.ctrl->SendGameData(good.data(), static_cast<int>(good.size()));
  b.ctrl->SendGameAction(2, 5);
  b.ctrl->SendSync(fine.data(), static_cast<int>(fine.size()));
  ASSERT_TRUE(StepUntil([&] { return Got(a, 10, 5); }));
  std::vector<int> types;
  for (const ArenaMess& m : a.mess)
    if (m.type == 9 || m.type == 10) types.push_back(m.type * 100 + m.a);
  EXPECT_EQ(types, (std::vector<int>{901, 1002, 1005}));
  EXPECT_EQ(a.util.randCursor, 17) << "only the honest snapshot moved the cursor";
  Activate(&a);
  EXPECT_EQ(g_RecvRuneBuffer[2], 4);
  EXPECT_EQ(g_debugBuffer[0], 2);
}

TEST_P(ArenaPair, LeavingARunningMatchLosesItAndBothLeaveTheChannel) {
  StartMatch();
  Activate(&b);
  b.ctrl->SendLeaveGame();
  ASSERT_TRUE(StepUntil([&] { return Got(a, 12, 1) && Got(a, 15, 1); }));
  ASSERT_TRUE(StepUntil([&] { return Stored(kAccountA).winStreak == 1; }));
  EXPECT_EQ(Stored(kAccountA).score, 15);
  EXPECT_EQ(Stored(kAccountB).score, -5);
  // Both answer 4007 with LeaveChannel; its 4003 ends the arena connection.
  ASSERT_TRUE(StepUntil([&] {
    return a.ctrl->m_bArenaLogin == 0 && b.ctrl->m_bArenaLogin == 0 && a.ctrl->GetState() != kSocketOpen &&
           b.ctrl->GetState() != kSocketOpen;
  }));
  EXPECT_EQ(a.ctrl->m_MatchState, kMatchHidden);
}

TEST_P(ArenaPair, ALostConnectionLosesTheMatchAndTheOtherIsTold) {
  StartMatch();
  Activate(&b);
  b.ctrl->CloseSocket();  // the device is gone, without a word
  ASSERT_TRUE(StepUntil([&] { return Got(a, 12, 1) && Got(a, 15, 1); }));
  ASSERT_TRUE(StepUntil([&] { return Stored(kAccountA).winStreak == 1; }));
  EXPECT_EQ(Stored(kAccountB).score, -5);
  EXPECT_TRUE(Logged("by the other leaving"));
}

TEST_P(ArenaPair, ACancelledMatchingLeavesTheChannelAndClosesTheConnection) {
  AskForMatch(a);
  ASSERT_TRUE(StepUntil([&] { return Logged("waits for an opponent"); }));
  EXPECT_EQ(a.ctrl->m_MatchState, kMatchWaiting);
  Activate(&a);
  a.ctrl->SendLeaveGame();  // the matching screen's cancel
  ASSERT_TRUE(StepUntil([&] { return a.ctrl->m_bArenaLogin == 0 && a.ctrl->GetState() != kSocketOpen; }));
  EXPECT_EQ(a.ctrl->m_MatchState, kMatchHidden);
  EXPECT_TRUE(a.mess.empty()) << "no opponent left, because there was none";

  // A later player waits alone instead of being paired with the one who left.
  AskForMatch(b);
  for (int i = 0; i < 200 && b.battles == 0; ++i) Step();
  EXPECT_EQ(b.battles, 0);
  EXPECT_EQ(Saved<uint64_t>(b, g_OppsiteID), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, ArenaPair, kBackends, BackendName);

}  // namespace
}  // namespace servertest
