// The arena's game actions: the small decisions sent beside the rune log (target marks,
// awakenings, skills, colour changes) and their replay on the mirrored rows, and the board
// snapshot that repairs a device whose random cursor went astray.
#include <cstring>

#include "battle/ArenaSend.h"
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "net/ArenaGlobals.h"

namespace {

constexpr int kRowLast = 7;
constexpr int kFocusNone = -1;
constexpr int kFocusLast = 3;
// The snapshot: the Rand cursor, the 30 kinds, the 4 HPs of each side; then the 30 runes
// waiting under the cells, which a receiver that reads only the first part ignores. Without them
// the repaired board would refill with the kinds drawn before the repair.
constexpr int kSnapshotBytes = 4 + kBoardCells + 4 * 2 * kHeroRowCount;
constexpr int kSnapshotNextAt = kSnapshotBytes;
constexpr int kSnapshotFullBytes = kSnapshotBytes + kBoardCells;
constexpr int kRandCursorLast = 999;

}  // namespace

int ArenaMirrorRow(int row) {
  if (row < 0 || row > kRowLast) return -1;
  return row + kEnemyFirstRow <= kRowLast ? row + kEnemyFirstRow : row - kEnemyFirstRow;
}

int ArenaStepOrder(int row) {
  if (g_Dungeon != kBattleArena || g_RoomCreator == 1) return row;
  const int mirrored = ArenaMirrorRow(row);
  return mirrored >= 0 ? mirrored : row;
}

void CGameBattle::ReceiveGameAction(int action, int value) {
  switch (action) {
    case kArenaActionFocus:
      if (value < kFocusNone || value > kFocusLast) {
        engine::Log("arena: target mark %d is not a place; ignored", value);
        return;
      }
      opponentFocus = value;
      return;
    case kArenaActionAwaken:
    case kArenaActionSkill:
    case kArenaActionAwakenEnd: {
      const int row = ArenaMirrorRow(value);
      _UNITDATA* u = row >= 0 && units ? units->GetUnit(row) : nullptr;
      if (u == nullptr || u->unitId < 0) {
        engine::Log("arena: action %d names row %d, which holds no unit; ignored", action, value);
        return;
      }
      if (action == kArenaActionAwaken) {
        ArenaAwaken(row);
      } else if (action == kArenaActionSkill) {
        UseSkill(row);
      } else if (g_EffectCtrl != nullptr && u->effectHandle == -1) {
        u->effectHandle = g_EffectCtrl->Create(kEffectAwakenEnd, u->x, u->y, static_cast<float>(row));
      }
      return;
    }
    case kArenaActionCursor:
      // Compared once this device's own turn has come to rest (ArenaProcess).
      pendingCursor = value;
      cursorReceived = 1;
      return;
    case kArenaActionSync:
      ApplySnapshot();
      ArenaSendGameAction(kArenaActionCursor, g_Util != nullptr ? g_Util->randCursor : 0);
      return;
    case kArenaActionChangeCount:
      if (value < 0 || value > kConsumedMax) {
        engine::Log("arena: colour-change count %d refused", value);
        return;
      }
      changeCount = value;
      return;
    case kArenaActionColour:
      if (g_EffectCtrl != nullptr)
        g_EffectCtrl->Create(kEffectChangeCounter, kChangeCounterX, kChangeCounterY,
                             static_cast<float>(value));
      return;
    default:
      engine::Log("arena: game action %d is unknown; ignored", action);
      return;
  }
}

void CGameBattle::SendSnapshot() {
  uint8_t out[kSnapshotFullBytes];
  const int32_t cursor = g_Util != nullptr ? g_Util->randCursor : 0;
  std::memcpy(out, &cursor, 4);
  for (int i = 0; i < kBoardCells; ++i) out[4 + i] = static_cast<uint8_t>(board[i].kind);
  for (int row = 0; row < 2 * kHeroRowCount; ++row) {
    const int32_t hp = GetRowHP(row);
    std::memcpy(out + 4 + kBoardCells + 4 * row, &hp, 4);
  }
  for (int i = 0; i < kBoardCells; ++i) out[kSnapshotNextAt + i] = static_cast<uint8_t>(board[i].nextKind);
  ArenaSendSync(out, kSnapshotFullBytes);
}

void CGameBattle::ApplySnapshot() {
  engine::Log("RECV SYNC");
  // The network layer has taken the cursor; the snapshot's kinds follow it. HPs are not applied.
  if (g_debugCnt < kSnapshotBytes || g_debugCnt > proto::kSyncMax) {
    engine::Log("arena: a snapshot of %d bytes is ignored", g_debugCnt);
    return;
  }
  // g_debugBuffer holds the snapshot after its cursor.
  const bool withNext = g_debugCnt >= kSnapshotFullBytes;
  for (int i = 0; i < kBoardCells; ++i) {
    if (withNext && g_debugBuffer[kSnapshotNextAt - 4 + i] > kRuneKindLast) {
      engine::Log("arena: a snapshot with waiting kind %d at cell %d is ignored",
                  g_debugBuffer[kSnapshotNextAt - 4 + i], i);
      return;
    }
    if (g_debugBuffer[i] > kRuneKindLast) {
      engine::Log("arena: a snapshot with kind %d at cell %d is ignored", g_debugBuffer[i], i);
      return;
    }
  }
  if (g_Util != nullptr && (g_Util->randCursor < 0 || g_Util->randCursor > kRandCursorLast)) {
    engine::Log("arena: the snapshot's cursor %d is out of range", g_Util->randCursor);
    return;
  }
  for (int i = 0; i < kBoardCells; ++i) {
    board[i].kind = g_debugBuffer[i];
    if (withNext) board[i].nextKind = g_debugBuffer[kSnapshotNextAt - 4 + i];
  }
}
