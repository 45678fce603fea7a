// Fixtures of the arena battle tests: one device of a match at a time, both with the same random
// table, boards and parties; a tap that keeps what the battle sent with the frame it was sent in,
// and the delivery of one device's traffic into the other's battle as the network layer hands it
// over (the globals filled, then the scene message).
#pragma once

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "battle/ArenaSend.h"
#include "battle/CGameBattleArenaGlobals.h"
#include "battle/test_battle_util.h"
#include "battle/test_combat_util.h"
#include "engine/Clock.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "net/ArenaOpponent.h"
#include "net/NetGlobals.h"

namespace arenatest {

using battletest::BattleTest;

// One message the battle sent: its kind, values and bytes, and the frame of its device.
struct SentMessage {
  ArenaSent what = ArenaSent::kStandBy;
  int a = 0, b = 0;
  int len = 0;
  std::array<uint8_t, 1100> bytes{};
  int frame = 0;
};

struct SentLog {
  std::vector<SentMessage> messages;
  int frame = 0;
};
inline SentLog& Sent() {
  static SentLog log;
  return log;
}

inline void TapSent(const ArenaSentMessage& m) {
  SentMessage s;
  s.what = m.what;
  s.a = m.a;
  s.b = m.b;
  s.len = m.len > 0 && m.len <= static_cast<int>(s.bytes.size()) ? m.len : 0;
  if (s.len > 0) std::memcpy(s.bytes.data(), m.data, static_cast<size_t>(s.len));
  s.frame = Sent().frame;
  Sent().messages.push_back(s);
}

inline int32_t IntAt(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// What a device knows at the end of a turn, for comparing it with the other device.
struct TurnEnd {
  uint64_t hash = 0;
  int cursor = 0;
  std::vector<int> consumed;
};

class ArenaTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    engine::SetClock(&clock);
    Sent() = SentLog();
    Sent().messages.reserve(256);
    SetArenaSendTap(&TapSent);
    // Fighters whose blows land, with critical hits and counters that draw on the shared table.
    for (int hero = 0; hero < kPartyMax; ++hero) {
      combattest::Stats st;
      st.hp = 400;
      st.attack = 30 + 5 * hero;
      st.weaponType = hero + 1;
      st.critRate = 40;
      Write("unit/battle/battle" + std::to_string(hero) + "/battle_" + std::to_string(hero) + "_n.mot",
            motiontest::MotionFileBytes(combattest::FighterMotions(), 0, combattest::TrailerOf(hero, st)));
    }
  }
  void TearDown() override {
    SetArenaSendTap(nullptr);
    BattleTest::TearDown();
    engine::SetClock(nullptr);
    ResetArenaGlobals();
    ResetArenaOpponents();
    std::memset(g_UserID, 0, sizeof g_UserID);
  }

  // The other device of the same match: everything reset, as in a second program.
  void NextDevice() {
    TearDown();
    started = false;
    // A fresh scene object, as the other program would build.
    battle.~CGameBattle();
    new (&battle) CGameBattle();
    SetUp();
  }

  // A match as both devices see it: the same random table; this device moves first when
  // `starter`, and is the room creator when `creator`. The opponent's party is the same four
  // heroes with the same equipment summary, so both devices fight the same units.
  void StartArena(bool starter, bool creator) {
    g_Dungeon = kBattleArena;
    int16_t table[kRandDrawnEntries];
    uint32_t x = 12345;
    for (int16_t& v : table) {
      x = x * 1103515245u + 12345u;
      v = static_cast<int16_t>((x >> 16) % 2000);
    }
    g_Util->SetRandTable(table, kRandDrawnEntries);
    const uint8_t me[8] = {1, 0, 0, 0, 0, 0, 0, 0}, other[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(g_UserID, starter ? me : other, 8);
    std::memcpy(g_StartID, me, 8);
    std::memcpy(g_OppsiteID, starter ? other : me, 8);
    g_RoomCreator = creator ? 1 : 0;
    for (int p = 0; p < kArenaOpponentCount; ++p) {
      ACCOUNTUNITINFO info{};
      ASSERT_TRUE(g_UnitSlot->GetTotalUnitAttr(p, &info));
      info.hero = static_cast<int16_t>(p);
      g_OppsiteInfo[p] = info;
    }
    battle.Init();
    started = true;
    SkipBanners();
    battle.SendMess(kArenaMessStandBy, 1, 0, 0);
  }

  // One frame; the tap stamps what is sent in it with the frame number.
  void Frame() {
    clock.AdvanceMillis(16);
    ++Sent().frame;
    Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  static int CellX(int col) { return 92 + 61 * col + 30; }
  static int CellY(int row) { return 288 + 61 * row + 30; }

  // The board row by row, '0'..'6' a settled cell of that kind (and the same rune under it).
  void Layout(const std::vector<std::string>& rows) { battletest::LayBoard(battle, rows); }

  // The active player's chain: a touch on the first cell, a move to each next one `gap` frames
  // later, `hold` frames on the last, then the release.
  void PlayChain(const std::vector<std::pair<int, int>>& cells, int gap, int hold) {
    for (size_t i = 0; i < cells.size(); ++i) {
      const int x = CellX(cells[i].first), y = CellY(cells[i].second);
      if (i == 0)
        battle.TouchIn(x, y);
      else
        battle.TouchMove(x, y);
      Frames(i + 1 < cells.size() ? gap : hold);
    }
    battle.TouchOut(static_cast<int>(battle.touchX), static_cast<int>(battle.touchY));
  }

  // Frames until the turn's attack is over and the board at rest.
  void SettleTurn() {
    for (int i = 0; i < 3000 && battle.phase != kPhaseInput; ++i) Frame();
    ASSERT_EQ(battle.phase, kPhaseInput);
    Frames(30);
  }

  TurnEnd ReadTurnEnd() const {
    TurnEnd t;
    t.hash = battle.GetArenaStateHash();
    t.cursor = g_Util->randCursor;
    t.consumed.assign(battle.consumed, battle.consumed + kArenaCreditedMax);
    return t;
  }

  // The network layer's part of one message of the other device: a GameData fills the received
  // log (and the credited list with its final packet), then message 9; an action is message 10.
  void Deliver(const SentMessage& m) {
    if (m.what == ArenaSent::kGameData) {
      const int n = IntAt(m.bytes.data());
      const int final = IntAt(m.bytes.data() + 4);
      std::memset(g_RecvRuneBuffer, 0, sizeof g_RecvRuneBuffer);
      std::memcpy(g_RecvRuneBuffer, m.bytes.data() + 8, static_cast<size_t>(n) * kArenaLogEntryBytes);
      if (final == 1) {
        const uint8_t* list = m.bytes.data() + 8 + n * kArenaLogEntryBytes;
        std::memset(g_RecVRuneList, 0, sizeof g_RecVRuneList);
        g_RecvRuneCnt = IntAt(list);
        for (int i = 0; i < g_RecvRuneCnt; ++i) g_RecVRuneList[i] = IntAt(list + 4 + 4 * i);
      }
      battle.SendMess(kArenaMessRunes, n, 0, 0);
    } else if (m.what == ArenaSent::kAction) {
      battle.SendMess(kArenaMessAction, m.a, m.b, 0);
    }
  }

  // The chain traffic of a device: its GameData and game actions, in the order sent.
  static std::vector<SentMessage> ChainTraffic() {
    std::vector<SentMessage> out;
    for (const SentMessage& m : Sent().messages)
      if (m.what == ArenaSent::kGameData || m.what == ArenaSent::kAction) out.push_back(m);
    return out;
  }

  std::vector<SentMessage> SentOf(ArenaSent what) const {
    std::vector<SentMessage> out;
    for (const SentMessage& m : Sent().messages)
      if (m.what == what) out.push_back(m);
    return out;
  }

  engine::FakeClock clock;
};

}  // namespace arenatest
