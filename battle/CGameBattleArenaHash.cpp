// The arena match's state hash, taken in the room creator's orientation (its heroes first), so
// both devices of a match print the same value while they agree; logged at every turn change,
// and the last turn change's value is a headless run's arena= in the summary line.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "battle/CGameBattle.h"
#include "battle/CUnitCtrl.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "engine/RunSummary.h"
#include "net/ArenaGlobals.h"

namespace {

constexpr int kMatchRows = 2 * kHeroRowCount;

void Mix(uint64_t* h, long long v) {
  for (int i = 0; i < 8; ++i)
    *h = (*h ^ static_cast<uint8_t>(static_cast<unsigned long long>(v) >> (8 * i))) * kFnvPrime;
}

// The hash of the last turn change: both devices pass that point in the same state, while the
// result reaches them at different moments of the last attack.
uint64_t g_KeptArenaHash = 0;

}  // namespace

uint64_t CGameBattle::GetArenaStateHash() const {
  uint64_t h = kFnvOffset;
  const bool creator = g_RoomCreator == 1;
  for (int r = 0; r < kMatchRows; ++r) {
    const int row = creator ? r : ArenaMirrorRow(r);
    const _UNITDATA* u = units ? units->GetUnit(row) : nullptr;
    if (u == nullptr) {
      Mix(&h, -1);
      continue;
    }
    // Places and motions are drawn mirrored and the awakening clock runs on one device only:
    // what both devices decide alike is who stands where, their HP and their statuses.
    Mix(&h, u->unitId);
    Mix(&h, u->unitId >= 0 ? GetRowHP(row) : 0);
    Mix(&h, u->awakened);
    for (int k = 0; k < kUnitStatusCount; ++k) {
      Mix(&h, u->effectTurns[k]);
      Mix(&h, u->effectValue[k]);
    }
  }
  for (const _RUNE& r : board) {
    Mix(&h, r.kind);
    Mix(&h, r.nextKind);
  }
  Mix(&h, turnsLeft);
  Mix(&h, creator ? playerTurn : (playerTurn != 0 ? 0 : 1));
  Mix(&h, g_Util != nullptr ? g_Util->randCursor : -1);
  Mix(&h, g_Util != nullptr ? g_Util->rand2Cursor : -1);
  Mix(&h, g_Util != nullptr ? g_Util->rand3Cursor : -1);
  return h;
}

void CGameBattle::LogArenaTurn() const {
  const uint64_t h = GetArenaStateHash();
  g_KeptArenaHash = h;
  // The HPs in the creator's orientation show at a glance where two logs part.
  int hp[kMatchRows];
  const bool creator = g_RoomCreator == 1;
  for (int r = 0; r < kMatchRows; ++r) {
    const int row = creator ? r : ArenaMirrorRow(r);
    const _UNITDATA* u = units ? units->GetUnit(row) : nullptr;
    hp[r] = u != nullptr && u->unitId >= 0 ? GetRowHP(row) : -1;
  }
  engine::Log("arena turn %d hash %016" PRIx64 " cursors %d %d %d hp %d %d %d %d | %d %d %d %d", turnCount, h,
              g_Util != nullptr ? g_Util->randCursor : -1, g_Util != nullptr ? g_Util->rand2Cursor : -1,
              g_Util != nullptr ? g_Util->rand3Cursor : -1, hp[0], hp[1], hp[2], hp[3], hp[4], hp[5], hp[6],
              hp[7]);
}

void CGameBattle::PublishArenaSummary() {
  g_KeptArenaHash = 0;
  engine::AddSummaryField("arena", [] {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, g_KeptArenaHash);
    return std::string(text);
  });
}

void CGameBattle::KeepArenaSummary() const {
  engine::Log("arena: the match ends with the state hash %016" PRIx64 " on this device", GetArenaStateHash());
}
