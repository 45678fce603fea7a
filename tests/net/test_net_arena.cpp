// The arena match on the client: the wire layout of every sender, the handshake through the real
// queue against a scripted server, and what the server's messages 4001..4015 do, hostile ones
// included (they are dropped whole and the match goes on).
#include <cstring>
#include <functional>
#include <string>

#include "AccountFixture.h"
#include "net/ArenaGlobals.h"
#include "net/ArenaOpponent.h"
#include "net/NetArenaLinks.h"
#include "net/NetBodies.h"
#include "proto/ArenaMessages.h"

namespace nettest {
namespace {

// Both halves of each number are nonzero and the two accounts differ, so a body that carried 32
// bits, swapped the halves or named the wrong player would fail the comparison.
constexpr uint64_t kArenaMe = 0x1111000000000007ull;
constexpr uint64_t kArenaOpp = 0x2222000000000009ull;

// The fixture puts the arena globals into a known state and hooks the client's side effects to
// counters: saves, battle starts and the first-arena mark. Tests then either read what the client
// wrote to the scripted peer through Sent, or call a Recv method with a message built by From and
// look at the globals, the counters and the scene messages in mess.
class ArenaNetTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    ResetArenaGlobals();
    ResetArenaOpponents();
    // g_UserID is raw byte storage, so the number is copied in as it lies in memory. The senders
    // are expected to put it in the first 8 bytes of their bodies.
    std::memcpy(g_UserID, &kArenaMe, sizeof kArenaMe);
    // g_Util is created only when nobody has done so yet, and m_OwnUtil remembers that, so
    // TearDown deletes no object that belongs to somebody else.
    if (g_Util == nullptr) {
      g_Util = new CUtil();
      m_OwnUtil = true;
    }
    // The static counters outlive the fixture object and have to be zeroed for each test. The
    // plain members items and newHero start afresh with every fixture.
    s_Saves = 0;
    s_Battles = 0;
    s_FirstArenaDone = false;
    // The current hooks are taken and written back with one member replaced, which leaves the
    // other save hooks as they were.
    SaveHooks hooks = GetSaveHooks();
    hooks.SaveInventory = [] { ++s_Saves; };
    SetSaveHooks(hooks);
    NetArenaLinks l;
    // The links point into this fixture: the item choices are read from items and a hero that is
    // given is reported in newHero.
    l.itemSelect = items;
    l.getHeroIdx = &newHero;
    l.firstArenaDone = [] { return s_FirstArenaDone; };
    l.markFirstArena = [] { s_FirstArenaDone = true; };
    l.startBattle = [] { ++s_Battles; };
    SetNetArenaLinks(l);
  }

  void TearDown() override {
    // The links hold addresses of this object's members, so they are emptied before the fixture is
    // destroyed.
    SetNetArenaLinks(NetArenaLinks{});
    if (m_OwnUtil) {
      delete g_Util;
      g_Util = nullptr;
    }
    g_Dungeon = 0;
    AccountTest::TearDown();
  }

  // Opens the connection to the scripted server at once (the arena's direct sends need one).
  void Open() {
    ASSERT_EQ(ctrl->Connect("127.0.0.1", peer->Port()), 0);
    ASSERT_TRUE(peer->Accept());
  }

  // The next packet the client wrote.
  Bytes Sent() {
    Bytes p;
    EXPECT_TRUE(peer->ReadPacket(&p, 2000)) << "nothing was sent";
    return p;
  }
  static int32_t Code(const Bytes& p) { return proto::ReadHeader(p.data()).code; }
  static const uint8_t* BodyOf(const Bytes& p) { return p.data() + proto::kHeaderSize; }

  // A server message: the sender's account, then `rest`.
  static Answer From(int32_t code, uint64_t sender, const Bytes& rest = {}) {
    Bytes body(8 + rest.size());
    proto::PutU64(body.data(), 0, sender);
    // An empty vector may return a null data pointer, which must not reach memcpy even for zero
    // bytes.
    if (!rest.empty()) std::memcpy(body.data() + 8, rest.data(), rest.size());
    return Answer(code, body);
  }
  static Bytes Ints(std::initializer_list<int32_t> values) {
    Bytes b(values.size() * 4);
    size_t at = 0;
    for (int32_t v : values) {
      proto::PutI32(b.data(), at, v);
      at += 4;
    }
    return b;
  }

  // Gives the types in the order the scene received them. The list in mess keeps growing, so a
  // test that runs several cases clears it before each one.
  std::vector<int> Types() const {
    std::vector<int> t;
    for (const SceneMess& m : mess) t.push_back(m.type);
    return t;
  }

  int items[kNetArenaItems] = {};
  // -1 stands for no hero given.
  int newHero = -1;
  static inline int s_Saves = 0;
  static inline int s_Battles = 0;
  static inline bool s_FirstArenaDone = false;

 private:
  bool m_OwnUtil = false;
};

using ArenaSend = ArenaNetTest;
using ArenaRecv = ArenaNetTest;

// Each case calls one sender, reads the packet back from the peer and checks code, length and
// leading account, then its own fields. The cases share one connection and one set of globals, so
// their order counts: NickName expects a streak of 25 and has to run before Result raises it to
// 26.
TEST_F(ArenaSend, EverySenderWritesItsLayout) {
  Open();
  g_ArenaContinueWin = 25;
  g_UserGrade = 2;
  g_OppGrade = 0;
  std::memcpy(g_OppsiteID, &kArenaOpp, sizeof kArenaOpp);
  std::strcpy(nickName, "rune42");
  char data[] = {3, 0, 0, 0, 7, 7};
  // The length is that of the body after the 16-byte header. A length of 8 means the account is
  // the whole body, and such a case has no check of its own.
  struct Case {
    const char* name;
    std::function<void()> send;
    int32_t code;
    size_t length;
    std::function<void(const uint8_t*)> check;
  };
  const Case cases[] = {
      {"LoginUser", [&] { ctrl->SendLoginUser(); }, 3001, 8, nullptr},
      {"JoinChannel", [&] { ctrl->SendJoinChannel(); }, 3002, 8, nullptr},
      {"LeaveChannel", [&] { ctrl->SendLeaveChannel(); }, 3003, 8, nullptr},
      {"QuickMatchGame", [&] { ctrl->SendQuickMatchGame(); }, 3004, 8, nullptr},
      {"LeaveGame", [&] { ctrl->SendLeaveGame(); }, 3007, 8, nullptr},
      {"StandBy", [&] { ctrl->SendStandBy(); }, 3010, 8, nullptr},
      {"StartGame", [&] { ctrl->SendStartGame(); }, 3011, 8, nullptr},
      {"TurnChange", [&] { ctrl->SendTurnChange(); }, 3014, 8, nullptr},
      {"GameData", [&] { ctrl->SendGameData(data, sizeof data); }, 3012, 8 + sizeof data,
       [&](const uint8_t* b) { EXPECT_EQ(std::memcmp(b + 8, data, sizeof data), 0); }},
      {"GameAction", [&] { ctrl->SendGameAction(7, 3); }, 3013, 16,
       [](const uint8_t* b) {
         EXPECT_EQ(proto::GetI32(b, 8), 7);
         EXPECT_EQ(proto::GetI32(b, 12), 3);
       }},
      {"Sync", [&] { ctrl->SendSync(data, sizeof data); }, 3013, 16 + sizeof data,
       [&](const uint8_t* b) {
         // Sync shares code 3013 with GameAction and NickName; the kind at byte 8 tells them
         // apart, 5 here and 8 for the name. The byte count follows at 12 and the data at 16, so
         // six bytes of data make a body of 22.
         EXPECT_EQ(proto::GetI32(b, 8), 5);
         EXPECT_EQ(proto::GetI32(b, 12), static_cast<int32_t>(sizeof data));
         EXPECT_EQ(std::memcmp(b + 16, data, sizeof data), 0);
       }},
      {"NickName", [&] { ctrl->SendNickName(); }, 3013, 24 + 6,
       [](const uint8_t* b) {
         EXPECT_EQ(proto::GetI32(b, 8), 8);
         EXPECT_EQ(proto::GetI32(b, 12), 25);
         EXPECT_EQ(proto::GetI32(b, 16), 2);
         // The name goes out with its length in front and no terminator: 24 bytes of fields and 6
         // characters make 30.
         EXPECT_EQ(proto::GetI32(b, 20), 6);
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 24), 6), "rune42");
       }},
      // A streak of 25 at grade 2 gains 2 x 20 + 12; the opponent at grade 0 loses 5.
      {"Result", [&] { ctrl->SendResult(true); }, 3015, 24,
       [](const uint8_t* b) {
         EXPECT_EQ(proto::GetU64(b, 8), kArenaOpp);
         EXPECT_EQ(proto::GetI32(b, 16), 52);
         EXPECT_EQ(proto::GetI32(b, 20), -5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    const Bytes p = Sent();
    // The header must be there in full before Code reads it.
    ASSERT_GE(p.size(), 16u);
    EXPECT_EQ(Code(p), c.code);
    EXPECT_EQ(p.size(), 16 + c.length);
    EXPECT_EQ(proto::GetU64(BodyOf(p), 0), kArenaMe);
    // A case built with nullptr holds an empty function, and calling that would throw.
    if (c.check) c.check(BodyOf(p));
  }
  EXPECT_EQ(g_ArenaContinueWin, 26) << "the win counts after its score";
  // This is read after the whole table, so it also shows that the state still stands after the
  // senders that follow LeaveChannel.
  EXPECT_EQ(ctrl->m_MatchState, kMatchLeaving) << "LeaveChannel shows the leaving state";
  EXPECT_EQ(ctrl->m_WaitCnt, 3) << "only the queue's three requests wait for an answer";

  // A loss sends nothing: the next packet is the stand-by after it.
  EXPECT_EQ(ctrl->SendResult(false), CNetWorkCtrl::kSendSkipped);
  ctrl->SendStandBy();
  EXPECT_EQ(Code(Sent()), 3010);
  EXPECT_EQ(g_ArenaContinueWin, 26);
}

// The body is the account and then four records of 68 bytes, one for each party place. An empty
// place keeps its record with hero -1, so the later places do not move up.
TEST_F(ArenaSend, ReadyGameCarriesThePartyWithEmptyPlacesAndTheChosenItems) {
  Open();
  // Hero 1 is owned but never placed in the party, so it must not turn up in any record.
  for (int hero : {1, 3, 5}) g_UnitSlot->Insert(hero);
  g_UnitSlot->InsertParty(3, 0);
  g_UnitSlot->InsertParty(5, 2);  // places 1 and 3 stay empty
  items[0] = 1;
  items[2] = 1;
  ctrl->SendReadyGame();
  const Bytes p = Sent();
  ASSERT_EQ(p.size(), 16u + proto::kReadyGameSize);
  EXPECT_EQ(Code(p), 3008);
  const int expectHero[4] = {3, -1, 5, -1};
  for (int place = 0; place < 4; ++place) {
    SCOPED_TRACE(place);
    ACCOUNTUNITINFO info;
    // Place 2, for example, starts at 8 + 2 x 68 = 144. Copying the record into a local struct
    // avoids reading it through a pointer that may be misaligned.
    std::memcpy(&info, BodyOf(p) + 8 + place * 68, sizeof info);
    EXPECT_EQ(info.hero, expectHero[place]);
    // The item choice belongs to the player and not to a hero, so the same flags are expected in
    // all four records, the empty places included.
    EXPECT_EQ(info.arenaItem[0], 1);
    EXPECT_EQ(info.arenaItem[1], 0);
    EXPECT_EQ(info.arenaItem[2], 1);
  }
}

// Three requests are registered by hand and each server answer is written before the next request
// is awaited. The fourth request, 3008, is not registered here: handling the pair in 4004 has to
// bring it about.
TEST_F(ArenaSend, TheQueuedHandshakeKeepsTheConnectionAndAnswersThePairWithTheParty) {
  g_UnitSlot->Insert(2);
  g_UnitSlot->InsertParty(2, 0);
  // The account is wiped so that 3002 can carry kArenaMe only if the 4001 answer stored it.
  std::memset(g_UserID, 0, sizeof g_UserID);
  ctrl->RegistPacket(3001, -1, -1, -1);
  ctrl->RegistPacket(3002, -1, -1, -1);
  ctrl->RegistPacket(3004, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  EXPECT_EQ(Code(request), 3001);
  EXPECT_EQ(ctrl->m_bArenaLogin, 1);
  Bytes login(12);
  proto::PutU64(login.data(), 0, kArenaMe);
  ASSERT_TRUE(peer->Write(Answer(4001, login).bytes));
  ASSERT_TRUE(NextRequest(&request));
  EXPECT_EQ(Code(request), 3002);
  EXPECT_EQ(proto::GetU64(BodyOf(request), 0), kArenaMe) << "the account from 4001";
  EXPECT_EQ(ctrl->m_MatchState, kMatchWaiting);
  ASSERT_TRUE(peer->Write(Answer(4002, Ints({1})).bytes));
  ASSERT_TRUE(NextRequest(&request));
  EXPECT_EQ(Code(request), 3004);
  // The two accounts lie at 0 and 8 and the last four bytes stay zero. The opponent comes first
  // here, which makes this player the one who did not create the room.
  Bytes pair(20);
  proto::PutU64(pair.data(), 0, kArenaOpp);
  proto::PutU64(pair.data(), 8, kArenaMe);
  ASSERT_TRUE(peer->Write(Answer(4004, pair).bytes));
  ASSERT_TRUE(NextRequest(&request));
  EXPECT_EQ(Code(request), 3008) << "the party answers the pair";
  EXPECT_EQ(g_RoomCreator, 0);
  EXPECT_EQ(ArenaOpponentAccount(), kArenaOpp);
  // The extra frames give the client the chance to close the connection or send more once its
  // queue has run empty; neither may happen.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(ctrl->GetState(), kSocketOpen) << "the arena login keeps the connection";
  EXPECT_EQ(ctrl->m_TotalPacketPt, 0);
  EXPECT_EQ(ctrl->m_MatchState, kMatchWaiting) << "the matching screen stays until the start";
}

// A pair counts when one place holds this player and the other holds a different, nonzero account.
// With (me, opponent) the player is first and becomes the creator; with (me, 0) there is nobody to
// play, so no gold is taken and nothing is queued or saved.
TEST_F(ArenaRecv, APairIsActedOnOnlyWhenItHoldsThePlayerExactlyOnce) {
  struct Case {
    uint64_t first, second;
    bool acted;
    int creator;
  } const cases[] = {
      {kArenaMe, kArenaOpp, true, 1},   {kArenaOpp, kArenaMe, true, 0}, {kArenaMe, kArenaMe, false, 0},
      {kArenaOpp, kArenaOpp, false, 0}, {kArenaMe, 0, false, 0},        {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
    // The rejected cases come after two accepted ones. The reset keeps an opponent or creator flag
    // left by those from being mistaken for the result of this case.
    ResetArenaGlobals();
    ClearLog();
    // Setting both queue positions to zero empties the queue, so Queued lists what this case
    // registered and nothing older.
    ctrl->m_TotalPacketPt = ctrl->m_CurPacketPt = 0;
    s_Saves = 0;
    items[0] = items[1] = 1;
    items[2] = 0;
    netbody::Enc().SetValue(&g_GOLD, 2000);
    Bytes pair(20);
    proto::PutU64(pair.data(), 0, c.first);
    proto::PutU64(pair.data(), 8, c.second);
    ctrl->RecvQuickMatchGame(Answer(4004, pair).View());
    // Two items: 1000 gold, UpdateUserInfo twice, the inventory file once.
    EXPECT_EQ(netbody::Enc().GetValue(&g_GOLD), c.acted ? 1000 : 2000);
    EXPECT_EQ(Queued(), c.acted ? (std::vector<int>{3017, 3017}) : std::vector<int>{});
    EXPECT_EQ(s_Saves, c.acted ? 1 : 0);
    EXPECT_EQ(ArenaOpponentAccount(), c.acted ? kArenaOpp : 0u);
    EXPECT_EQ(g_RoomCreator, c.creator);
  }
}

// One relayed party holds a different kind of bad value in each place, to show that a place is
// repaired on its own and does not cost the others. The test then follows who may send the start:
// the creator does, the other player does not.
TEST_F(ArenaRecv, TheOpponentsPartyIsCheckedPlaceByPlaceAndTheCreatorStarts) {
  Open();
  // The opponent's ReadyGame body as the server relays it after the sender: its account, then
  // the four records.
  Bytes party(8 + 4 * 68);
  proto::PutU64(party.data(), 0, kArenaOpp);
  // The lambda returns pointers into party, so the vector must keep its size while they are in
  // use. From copies the bytes afterwards, behind another 8 bytes for the sender.
  auto place = [&](int i) { return reinterpret_cast<ACCOUNTUNITINFO*>(party.data() + 8 + i * 68); };
  place(0)->hero = 4;
  place(0)->weaponItem = 3;
  place(0)->level = 12;
  place(1)->hero = -1;  // an empty place, with leftovers that must not count
  place(1)->weaponItem = 255;
  place(1)->level = 40;
  place(2)->hero = 300;  // unknown here
  place(2)->weaponItem = 7;
  place(3)->hero = 1;
  place(3)->weaponItem = 9999;  // unknown here
  place(3)->arenaItem[1] = 77;

  // Our own party coming back changes nothing.
  g_RoomCreator = 1;
  ctrl->RecvReadyGame(From(4008, kArenaMe, party).View());
  EXPECT_EQ(g_OppsiteInfo[0].hero, 0);
  EXPECT_EQ(g_OppsiteInfo[0].level, 0);

  ctrl->RecvReadyGame(From(4008, kArenaOpp, party).View());
  EXPECT_EQ(g_OppsiteInfo[0].hero, 4);
  EXPECT_EQ(g_OppsiteInfo[0].weaponItem, 3);
  EXPECT_EQ(g_OppsiteInfo[0].level, 12);
  EXPECT_EQ(g_OppsiteInfo[1].hero, -1) << "left empty";
  EXPECT_EQ(g_OppsiteInfo[1].weaponItem, -1);
  EXPECT_EQ(g_OppsiteInfo[1].level, 0);
  // An unknown hero becomes 0 while its weapon 7 is kept. In the next place the hero is kept, the
  // unknown weapon 9999 becomes -1 and the item value 77 is reduced to 1.
  EXPECT_EQ(g_OppsiteInfo[2].hero, 0);
  EXPECT_EQ(g_OppsiteInfo[2].weaponItem, 7);
  EXPECT_EQ(g_OppsiteInfo[3].hero, 1);
  EXPECT_EQ(g_OppsiteInfo[3].weaponItem, -1);
  EXPECT_EQ(g_OppsiteInfo[3].arenaItem[1], 1);
  EXPECT_EQ(Code(Sent()), 3011) << "the room creator starts the game";

  // The other player waits for the start; a short party is ignored.
  g_RoomCreator = 0;
  ctrl->RecvReadyGame(From(4008, kArenaOpp, party).View());
  ResetArenaOpponents();
  // The party here is 100 bytes long, where the account and four records take 8 + 4 x 68 = 280.
  ctrl->RecvReadyGame(From(4008, kArenaOpp, Bytes(100, 1)).View());
  EXPECT_EQ(g_OppsiteInfo[0].hero, 0);
  // The stand-by serves as a marker. Packets arrive in the order they were written, so a start
  // sent by either call above would be read before it.
  ctrl->SendStandBy();
  EXPECT_EQ(Code(Sent()), 3010) << "no start went out in between";
}

// Values outside their range are wrapped and not refused. The globals are given other values
// first, so each expected value has to come from the handler.
TEST_F(ArenaRecv, TheStartFillsTheSharedMaterialAndEntersTheBattle) {
  Bytes body(proto::kStartGameSize);
  proto::MatchStart start;
  start.firstMover = kArenaOpp;
  for (int i = 0; i < proto::kRuneListSize; ++i) start.runes[i] = static_cast<uint8_t>(i);
  // The remainder keeps the values within 0..1999, so entries 3 and 4 below are the only ones out
  // of range.
  for (int i = 0; i < proto::kArenaRandValues; ++i) start.rand[i] = static_cast<int16_t>((i * 7) % 2000);
  start.rand[3] = -1;    // outside 0..1999
  start.rand[4] = 2001;  // outside 0..1999
  proto::WriteMatchStart(body.data(), start);
  g_Util->randCursor = 77;
  g_Util->rand2Cursor = 1;
  g_MP = 9;
  g_PlayArenaCnt = 4;
  g_EnterPoint = 3;
  ctrl->m_MatchState = kMatchWaiting;
  ctrl->RecvStartGame(Answer(4011, body).View());
  EXPECT_EQ(ArenaStartAccount(), kArenaOpp);
  // Entry 7 was sent as 7, and 7 modulo 6 is 1.
  EXPECT_EQ(g_RuneListBuffer[7], 1) << "runes are kinds 0..5";
  EXPECT_EQ(g_Util->randTable[10], 70);
  // The table wraps modulo 2000: -1 becomes 1999 and 2001 becomes 1, while entry 10 keeps its 10 x
  // 7 = 70.
  EXPECT_EQ(g_Util->randTable[3], 1999);
  EXPECT_EQ(g_Util->randTable[4], 1);
  EXPECT_EQ(g_Util->randCursor, 0);
  EXPECT_EQ(g_Util->rand2Cursor, 999);
  EXPECT_EQ(g_Util->rand3Cursor, 500);
  EXPECT_EQ(g_RuneListPt, 0);
  EXPECT_EQ(ctrl->m_MatchState, kMatchHidden);
  EXPECT_EQ(g_Dungeon, kBattleArena);
  EXPECT_EQ(g_RememberSP, 9);
  EXPECT_EQ(g_PlayArenaCnt, 5);
  EXPECT_EQ(g_EnterPoint, 2);
  EXPECT_EQ(Queued(), std::vector<int>{3017});
  EXPECT_EQ(s_Battles, 1);
  // The count went from 4 to 5, so this was not the tenth match and no hero is due.
  EXPECT_EQ(newHero, -1);
}

// The match is counted before the comparison: 9 played before makes this the tenth and gives the
// hero, while 10 makes it the eleventh and gives nothing. The first-arena mark keeps a second
// tenth match from giving another.
TEST_F(ArenaRecv, TheTenthMatchGivesTheFirstArenaHeroOnce) {
  Bytes body(proto::kStartGameSize);
  struct Case {
    int playedBefore;
    bool alreadyGiven;
    bool gives;
  } const cases[] = {{9, false, true}, {9, true, false}, {4, false, false}, {10, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playedBefore);
    // Each case starts with no heroes, so one given in an earlier case cannot satisfy the check on
    // the slot.
    delete g_UnitSlot;
    g_UnitSlot = new CUnitSlot();
    newHero = -1;
    s_Saves = 0;
    s_FirstArenaDone = c.alreadyGiven;
    g_PlayArenaCnt = c.playedBefore;
    ctrl->RecvStartGame(Answer(4011, body).View());
    if (c.gives) {
      // The test leaves open which of heroes 4 to 7 is given, and asks only that the reported one
      // is really in the slots.
      EXPECT_GE(newHero, 4);
      EXPECT_LE(newHero, 7);
      EXPECT_GE(g_UnitSlot->GetUnitSlot(newHero), 0);
      EXPECT_EQ(s_Saves, 1);
      EXPECT_TRUE(s_FirstArenaDone);
    } else {
      EXPECT_EQ(newHero, -1);
      EXPECT_EQ(s_Saves, 0);
      EXPECT_EQ(s_FirstArenaDone, c.alreadyGiven);
    }
  }
}

// A log is checked in full before any of it is stored. One bad entry, count or kind therefore
// leaves the buffer, the count and the scene untouched.
TEST_F(ArenaRecv, RuneLogsOutsideTheirBoundsAreDroppedWhole) {
  auto entry = [](uint8_t mul, uint8_t frame, uint8_t col, uint8_t row) {
    return Bytes{mul, frame, col, row, 0};
  };
  // After the sender come the entry count, a flag and 5 bytes per entry; with flag 1 a list count
  // and its 32-bit kinds follow. Both counts are passed apart from the data, so a case can claim
  // 40 kinds and supply one.
  auto gameData = [](int32_t n, int32_t flag, const std::vector<Bytes>& entries,
                     const std::vector<int32_t>& list, int32_t listCount) {
    Bytes b(8);
    proto::PutI32(b.data(), 0, n);
    proto::PutI32(b.data(), 4, flag);
    for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
    if (flag == 1) {
      Bytes m(4 + list.size() * 4);
      proto::PutI32(m.data(), 0, listCount);
      for (size_t i = 0; i < list.size(); ++i) proto::PutI32(m.data(), 4 + 4 * i, list[i]);
      b.insert(b.end(), m.begin(), m.end());
    }
    return b;
  };
  // Besides a normal cell, column 4 and row 2, the turn holds the pairs 24/24, 25/25 and 255/255.
  // These are accepted although they lie off the board, but only as equal pairs: 24/25 is refused
  // below.
  const std::vector<Bytes> turn = {entry(10, 0, 24, 24), entry(10, 3, 4, 2), entry(11, 9, 255, 255),
                                   entry(12, 14, 25, 25)};
  struct Case {
    const char* name;
    uint64_t sender;
    Bytes data;
    std::vector<int> types;  // the scene messages it sends
  } const cases[] = {
      {"a turn without its list", kArenaOpp, gameData(4, 0, turn, {}, 0), {9}},
      {"a final packet with its kinds", kArenaOpp, gameData(4, 1, turn, {0, 4, 2}, 3), {9, 23}},
      {"our own log", kArenaMe, gameData(4, 1, turn, {0}, 1), {}},
      {"51 entries", kArenaOpp, gameData(51, 0, std::vector<Bytes>(51, entry(10, 0, 1, 1)), {}, 0), {}},
      {"a negative count", kArenaOpp, gameData(-1, 0, {}, {}, 0), {}},
      {"fewer entries than counted", kArenaOpp, gameData(4, 0, {entry(10, 0, 1, 1)}, {}, 0), {}},
      {"a cell off the board", kArenaOpp, gameData(1, 0, {entry(10, 0, 10, 0)}, {}, 0), {}},
      {"a row off the board", kArenaOpp, gameData(1, 0, {entry(10, 0, 0, 3)}, {}, 0), {}},
      {"a half marker", kArenaOpp, gameData(1, 0, {entry(10, 0, 24, 25)}, {}, 0), {}},
      {"201 kinds", kArenaOpp, gameData(0, 1, {}, std::vector<int32_t>(201, 1), 201), {}},
      {"a kind above the heal rune", kArenaOpp, gameData(0, 1, {}, {1, 5}, 2), {}},
      {"a list count beyond the body", kArenaOpp, gameData(0, 1, {}, {1}, 40), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mess.clear();
    // The fill and the odd count are values the handler would not leave behind. They show that a
    // dropped log wrote nothing, and that an accepted one cleared the buffer past its entries.
    std::memset(g_RecvRuneBuffer, 0xEE, sizeof g_RecvRuneBuffer);
    g_RecvRuneCnt = -5;
    ctrl->RecvGameData(From(4012, c.sender, c.data).View());
    EXPECT_EQ(Types(), c.types);
    if (c.types.empty()) {
      EXPECT_EQ(g_RecvRuneBuffer[0], 0xEE) << "nothing of a dropped log is kept";
      EXPECT_EQ(g_RecvRuneCnt, -5);
      continue;
    }
    EXPECT_EQ(mess[0].a, 4);
    // Entries are 5 bytes apart with the column at 2 and the row at 3, so this is the column of
    // entry 1 and the next line reads the row of entry 3.
    EXPECT_EQ(g_RecvRuneBuffer[5 * 1 + 2], 4);
    EXPECT_EQ(g_RecvRuneBuffer[5 * 3 + 3], 25);
    EXPECT_EQ(g_RecvRuneBuffer[5 * 4], 0) << "cleared past the entries";
    if (c.types.size() == 2) {
      EXPECT_EQ(g_RecvRuneCnt, 3);
      EXPECT_EQ(g_RecVRuneList[1], 4);
      EXPECT_EQ(g_RecVRuneList[3], 0);
    }
  }
}

// Each kind has its own range: kind 0 takes -1 to 3, kind 4 takes 999 but not 1000, and the kinds
// 9 and -1 are refused whatever the value. Kinds 5 and 8 carry longer bodies and have their own
// tests below.
TEST_F(ArenaRecv, GameActionsReachTheSceneOnlyWithValuesItCanUse) {
  struct Case {
    int32_t kind, value;
    bool passes;
  } const cases[] = {
      {0, -1, true},  {0, 3, true},   {0, 4, false}, {0, -2, false}, {1, 0, true},     {1, 7, true},
      {1, 8, false},  {2, -1, false}, {3, 7, true},  {4, 999, true}, {4, 1000, false}, {6, 2, true},
      {6, -3, false}, {7, 1, true},   {9, 0, false}, {-1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + ":" + std::to_string(c.value));
    mess.clear();
    ctrl->RecvGameAction(From(4013, kArenaOpp, Ints({c.kind, c.value})).View());
    ASSERT_EQ(mess.size(), c.passes ? 1u : 0u);
    if (c.passes) {
      EXPECT_EQ(mess[0].type, 10);
      EXPECT_EQ(mess[0].a, c.kind);
      EXPECT_EQ(mess[0].b, c.value);
    }
  }
  mess.clear();
  // The kind and value would pass if the opponent had sent them, so the sender alone is the reason
  // for the drop.
  ctrl->RecvGameAction(From(4013, kArenaMe, Ints({0, 1})).View());
  EXPECT_TRUE(mess.empty()) << "our own action";
}

TEST_F(ArenaRecv, ASnapshotSetsTheCursorAndBoardOnlyWhenItIsInRange) {
  // The whole body is filled with the rune kind and the three numbers are written over its start.
  // The cursor takes the first 4 of the counted bytes, so a length of 66 leaves 62 for the board.
  // The claimed length and the real size are separate, so they can disagree.
  auto snapshot = [](int32_t len, int32_t cursor, uint8_t kind, size_t bytes) {
    Bytes b(8 + bytes, kind);
    proto::PutI32(b.data(), 0, 5);
    proto::PutI32(b.data(), 4, len);
    proto::PutI32(b.data(), 8, cursor);
    return b;
  };
  struct Case {
    const char* name;
    Bytes data;
    bool applies;
  } const cases[] = {
      {"a board", snapshot(66, 123, 6, 66), true},
      {"a cursor of 1000", snapshot(66, 1000, 1, 66), false},
      {"a negative cursor", snapshot(66, -1, 1, 66), false},
      {"a kind of 7", snapshot(66, 5, 7, 66), false},
      {"longer than the buffer", snapshot(1029, 5, 1, 1029), false},
      {"longer than the body", snapshot(66, 5, 1, 40), false},
      {"too short for a board", snapshot(20, 5, 1, 20), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mess.clear();
    // The marker values show that a refused snapshot changes neither the cursor nor the count.
    g_Util->randCursor = 42;
    g_debugCnt = -1;
    ctrl->RecvGameAction(From(4013, kArenaOpp, c.data).View());
    if (!c.applies) {
      EXPECT_TRUE(mess.empty());
      EXPECT_EQ(g_Util->randCursor, 42);
      EXPECT_EQ(g_debugCnt, -1);
      continue;
    }
    ASSERT_EQ(mess.size(), 1u);
    EXPECT_EQ(mess[0].type, 10);
    EXPECT_EQ(mess[0].a, 5);
    EXPECT_EQ(g_debugCnt, 66);
    EXPECT_EQ(g_Util->randCursor, 123);
    // The cursor is not stored with the board, so the 62 board bytes fill places 0 to 61, although
    // the count above keeps the full 66.
    EXPECT_EQ(g_debugBuffer[61], 6);
    EXPECT_EQ(g_debugBuffer[62], 0) << "cleared past the snapshot";
  }
}

TEST_F(ArenaRecv, TheOpponentsNameIsTakenWithinItsLength) {
  auto nick = [](int32_t win, int32_t grade, int32_t n, const std::string& text) {
    Bytes b(16 + text.size());
    proto::PutI32(b.data(), 0, 8);
    proto::PutI32(b.data(), 4, win);
    proto::PutI32(b.data(), 8, grade);
    proto::PutI32(b.data(), 12, n);
    std::memcpy(b.data() + 16, text.data(), text.size());
    return b;
  };
  // With no terminator in the buffer beforehand, the string can end after "abcdef" only if the
  // handler ends it.
  std::memset(g_strOppName, 'x', sizeof g_strOppName);
  // The text has nine characters but the length says six, so the rest must not be taken.
  ctrl->RecvGameAction(From(4013, kArenaOpp, nick(3, 4, 6, "abcdefGHI")).View());
  EXPECT_EQ(std::string(g_strOppName), "abcdef");
  EXPECT_EQ(g_strOppName[99], 0);
  EXPECT_EQ(g_OppContinueWin, 3);
  EXPECT_EQ(g_OppGrade, 4);
  EXPECT_TRUE(mess.empty());

  // These are a length too large for the name, one beyond the bytes that came and a negative one.
  // The streak is checked as well, because a bad name must drop the whole message.
  for (const Bytes& bad :
       {nick(1, 1, 200, std::string(200, 'z')), nick(1, 1, 10, "short"), nick(1, 1, -1, "")}) {
    ctrl->RecvGameAction(From(4013, kArenaOpp, bad).View());
    EXPECT_EQ(std::string(g_strOppName), "abcdef");
    EXPECT_EQ(g_OppContinueWin, 3);
  }
  ctrl->RecvGameAction(From(4013, kArenaOpp, nick(2, 40, 1, "q")).View());
  EXPECT_EQ(g_OppGrade, 9) << "a grade beyond the table is its last";
}

TEST_F(ArenaRecv, TurnResultStandByLeavingAndTheChannel) {
  Open();
  ctrl->RecvTurnChange(From(4014, kArenaMe).View());
  ctrl->RecvTurnChange(From(4014, kArenaOpp).View());
  ctrl->RecvStandBy(From(4010, kArenaOpp).View());
  ASSERT_EQ(Types(), (std::vector<int>{11, 11, 13}));
  // For a turn change the scene learns who sent it: 1 for this player, 0 for the opponent.
  EXPECT_EQ(mess[0].a, 1);
  EXPECT_EQ(mess[1].a, 0);

  // The result sends the account values at once.
  mess.clear();
  ctrl->RecvResult(From(4015, kArenaOpp).View());
  EXPECT_EQ(Code(Sent()), 3017);
  ASSERT_EQ(Types(), std::vector<int>{12});
  EXPECT_EQ(mess[0].a, 0);

  // The opponent leaving tells the scene; both answer with LeaveChannel.
  mess.clear();
  ctrl->RecvLeaveGame(From(4007, kArenaOpp).View());
  EXPECT_EQ(Code(Sent()), 3003);
  EXPECT_EQ(Types(), std::vector<int>{15});
  EXPECT_EQ(ctrl->m_MatchState, kMatchLeaving);
  mess.clear();
  ctrl->RecvLeaveGame(From(4007, kArenaMe).View());
  EXPECT_EQ(Code(Sent()), 3003);
  EXPECT_TRUE(mess.empty());

  // Leaving the channel closes the connection and hides the screen.
  ctrl->m_bArenaLogin = 1;
  ctrl->RecvLeaveChannel(From(4003, kArenaMe).View());
  EXPECT_EQ(ctrl->m_MatchState, kMatchHidden);
  EXPECT_EQ(ctrl->m_bArenaLogin, 0);
  // The close is queued and not carried out on the spot. It stands alone in the queue because 3017
  // and both 3003 went out directly.
  EXPECT_EQ(Queued(), std::vector<int>{kNetCloseKey});
}

}  // namespace
}  // namespace nettest
