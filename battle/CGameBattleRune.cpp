// The rune board's rules: filling and refilling the cells from the shared random table, the
// chain (new heads, straight jumps, the colour rule and its SP), crediting heads to the heroes,
// the per-frame step of a cell, the hold timer and the enemies' board curses.
#include <algorithm>
#include <cstdlib>

#include "battle/ArenaSend.h"
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "render/Sound.h"

namespace {

constexpr int kRuneKinds = 6;       // kinds a cell is filled with: 0..5
constexpr int kRuneHeroKinds = 4;   // the redraw when a kind is not allowed: 0..3
constexpr int kWildKeepCursor = 2;  // a first-fill wild survives when the cursor mod 10 is above this
constexpr int kStateTimerTop = 5;   // states 1 and 2 count up to this
constexpr int kRefillFrames = 9;    // a consumed cell takes its next rune after this many frames
constexpr int kComboStep = 10;      // a combo tier every 10 consumed runes
constexpr int kComboTierMax = 15;
constexpr int kComboX = 900, kComboY = 100;
// The colour-change mark sits 30 pixels above the picture's centre (zoomed 1.3 x (30 - 10)).
constexpr float kChangeRise = 30.0f, kChangeRiseZoomed = 26.0f;
constexpr int kSkillButtonX = 574, kSkillButtonPitch = 46, kSkillButtonY = 23;
constexpr int kReadyMax = 100;
constexpr int kAwakenCountMax = 8;
constexpr int kRuneSoundFirst = 42;  // + weapon type
constexpr int kHealRuneSound = 47;
constexpr int kBombHpDivisor = -10;  // a bomb takes a tenth of every hero's current HP
// The hold timer: a tick at 120 frames of holding, then every 5 frames.
constexpr int kHoldTickAt = 120;
constexpr int kHoldTickBack = 115;
constexpr float kHoldTickGain = 0.1f;
// Curses.
constexpr int kCurseKinds = 3;  // 0 bind, 1 hide colours, 2 bombs (g_BattleSKill)
constexpr int kCurseCastBind = 0, kCurseCastHide = 1, kCurseCastBomb = 2;
constexpr int kHideChance = 19;  // lrand48() mod 100 at most this: hidden
constexpr int kCurseTurns = 4;
constexpr int kCurseBannerX = 400, kCurseBannerY = 240;
// A plain cell and a zoomed one.
constexpr float kPlainX = 124, kPlainY = 322, kPlainPitch = 61;
constexpr float kZoomX = 42, kZoomY = 280, kZoomPitch = 79.3f;
// Entries of the arena's rune log: the end of input, and a hold-timer tick.

bool IsArena() {
  return g_Dungeon == kBattleArena;
}

// The arena opponent is acting: its touches are being replayed on this device.
bool OpponentActs(const CGameBattle& b) {
  return IsArena() && b.playerTurn == 0;
}

// The device whose touches make the chain: the arena logs what it does for the opponent.
bool RecordsChain(const CGameBattle& b) {
  return IsArena() && b.playerTurn != 0;
}

bool ValidRune(int rune) {
  return rune >= 0 && rune < kBoardCells;
}

// The shared table's entries should be 0..1999, but in the arena they come from the server: a
// negative entry still gives a kind in range on both devices.
int DrawTable(int n) {
  const int v = g_Util != nullptr ? g_Util->Rand(0) : 0;
  return ((v % n) + n) % n;
}

bool KindBarred(int kind) {
  return (kind == kRuneHeal && g_BattleState[0] == 1) || (kind == kRuneWild && g_BattleState[1] == 1);
}

// A kind for the first fill: wild runes are thinned out, and outside the arena the kinds the
// battle bars are drawn again.
int DrawFirstKind() {
  int k = DrawTable(kRuneKinds);
  if (k == kRuneWild && g_Util != nullptr && g_Util->randCursor % 10 <= kWildKeepCursor)
    k = DrawTable(kRuneHeroKinds);
  if (!IsArena() && KindBarred(k)) k = DrawTable(kRuneHeroKinds);
  return k;
}

// A kind for a refill: no thinning of wild runes, and the barred kinds are drawn again in the
// arena too.
int DrawRefillKind() {
  const int k = DrawTable(kRuneKinds);
  return KindBarred(k) ? DrawTable(kRuneHeroKinds) : k;
}

}  // namespace

// --- Filling ---

void CGameBattle::InitRune() {
  for (int i = 0; i < kBoardCells; ++i) {
    _RUNE& r = board[i];
    r = _RUNE{};
    r.kind = DrawFirstKind();
    r.nextKind = DrawFirstKind();
    r.selState = kRuneSelIdle;
    r.lifeState = kRuneLifeSettled;
    r.col = i % kBoardCols;
    r.row = i / kBoardCols;
  }
}

Point2D CGameBattle::GetRunePos(int rune) const {
  const float col = static_cast<float>(rune % kBoardCols), row = static_cast<float>(rune / kBoardCols);
  if (CheckZoom()) return {kZoomX + kZoomPitch * col, kZoomY + kZoomPitch * row};
  return {kPlainX + kPlainPitch * col, kPlainY + kPlainPitch * row};
}

bool CGameBattle::CheckZoom() const {
  return g_ZoomFix == 0 && !LinkScriptRunning() && phase != kPhaseAttack && g_Zoom != 0;
}

// --- A cell's states ---

void CGameBattle::SetState(int rune, int state) {
  if (!ValidRune(rune)) return;
  _RUNE& r = board[rune];
  const Point2D at = GetRunePos(rune);
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  if (r.curse == kCurseHidden) {
    r.curse = kCurseNone;
  } else if (r.curse == kCurseBomb) {
    r.curse = kCurseNone;
    r.curseTurns = 0;
    if (g_EffectCtrl != nullptr) g_EffectCtrl->Create(kEffectBomb, x, y);
    for (int i = 0; i < kHeroRowCount && g_UnitSlot != nullptr; ++i) {
      if (!IsHeroTakingPart(i)) continue;
      const int hero = GetPartyHero(i);
      g_UnitSlot->AccountHP(hero, g_UnitSlot->GetHP(hero) / kBombHpDivisor);
    }
  }
  switch (state) {
    case kRuneSelConsumed:
      r.selTimer = r.lifeTimer = 0;
      r.selState = kRuneSelConsumed;
      r.lifeState = kRuneLifeRefill;
      ++chainLength;
      if (chainLength % kComboStep == 0 && g_EffectCtrl != nullptr)
        g_EffectCtrl->Create(kEffectCombo, kComboX, kComboY,
                             static_cast<float>(std::min(chainLength / kComboStep, kComboTierMax)));
      break;
    case kRuneSelReleased:
      r.selState = kRuneSelReleased;
      break;
    case kRuneSelHead:
      r.selState = kRuneSelHead;
      r.selTimer = 0;
      if (phase != kPhaseAttack) SetUnitMotion(r.kind);
      if (g_EffectCtrl != nullptr) g_EffectCtrl->Create(kEffectTouchRing, x, y);
      break;
    default:
      break;
  }
}

void CGameBattle::ProcessRune(int rune) {
  if (!ValidRune(rune)) return;
  _RUNE& r = board[rune];
  // The life machine: a consumed cell takes the rune waiting under it.
  if (r.lifeState == kRuneLifeRefill && ++r.lifeTimer > kRefillFrames) {
    r.kind = r.nextKind;
    r.selState = kRuneSelIdle;
    r.lifeState = kRuneLifeSettled;
    r.selTimer = r.lifeTimer = 0;
    r.nextKind = DrawRefillKind();
  }
  // The selection machine.
  switch (r.selState) {
    case kRuneSelHead:
      if (r.selTimer < kStateTimerTop) ++r.selTimer;
      if (phase == kPhaseInput || phase == kPhaseAttack) {
        r.selState = kRuneSelReleased;
        r.selTimer = 1;
      }
      break;
    case kRuneSelConsumed:
      if (r.selTimer < kStateTimerTop && ++r.selTimer == 1 && g_EffectCtrl != nullptr && units &&
          !OpponentActs(*this)) {
        // The rune flies to the skill button of every living hero of its colour.
        const Point2D at = GetRunePos(rune);
        for (int i = 0; i < kHeroRowCount; ++i) {
          const _UNITDATA* u = units->GetUnit(i);
          if (!IsHeroTakingPart(i) || u->weaponType != r.kind + 1 || u->action == kActionDead ||
              GetRowHP(i) < 1)
            continue;
          g_EffectCtrl->Create(kEffectRuneFly, static_cast<int>(at.x), static_cast<int>(at.y),
                               static_cast<float>(kSkillButtonX + kSkillButtonPitch * i),
                               static_cast<float>(kSkillButtonY));
        }
      }
      break;
    case kRuneSelReleased:
      if (--r.selTimer <= 0) {
        r.selTimer = 0;
        r.selState = kRuneSelIdle;
      }
      break;
    default:
      break;
  }
}

// --- The chain ---

int CGameBattle::InsertRuneCtrl(int col, int row) {
  // In the arena the cells come from the opponent's packets.
  if (col < 0 || col >= kBoardCols || row < 0 || row >= kBoardRows) {
    engine::Log("InsertRuneCtrl: cell (%d, %d) is not on the board", col, row);
    return 1;
  }
  const int i = col + kBoardCols * row;
  if (i == headIndex) return 1;
  holdFrames = 0;
  if (!ValidRune(headIndex)) {
    headIndex = i;
    SetState(i, kRuneSelHead);
    if (RecordsChain(*this)) InQueueRune(col, row);
    headKind = board[i].kind;
    return 1;
  }
  const int head = headIndex;
  const int hc = head % kBoardCols, hr = head / kBoardCols;
  const int dc = std::abs(col - hc), dr = std::abs(row - hr);

  if (IsArena()) {
    // Both devices must take the same steps: no jumps.
    if (dc > 1 || dr > 1) {
      SetState(head, kRuneSelConsumed);
      return 0;
    }
    if (CheckUseSp(col, row) == 0) return 0;
    headIndex = i;
    headKind = board[i].kind;
    SetState(head, kRuneSelConsumed);
    SetState(i, kRuneSelHead);
    if (RecordsChain(*this)) InQueueRune(col, row);
    return 1;
  }

  if (dr > 1 && dc > 1) return 0;
  if (dr > 1 || dc > 1) {
    // A straight jump: every cell passed on the way is consumed, each one under the colour rule
    // of the target. A jump down a column keeps the chain's colour; one along a row takes the
    // target's.
    const bool down = dr > 1;
    SetState(head, kRuneSelConsumed);
    const int from = down ? hr : hc, to = down ? row : col;
    const int step = to > from ? 1 : -1;
    for (int k = from + step; k != to; k += step) {
      const int cell = down ? col + kBoardCols * k : k + kBoardCols * row;
      headIndex = cell;
      if (CheckUseSp(col, row) != 1) {
        SetState(cell, kRuneSelConsumed);
        return 0;
      }
      SetState(cell, kRuneSelConsumed);
    }
    SetState(i, kRuneSelHead);
    headIndex = i;
    if (!down) headKind = board[i].kind;
    return 1;
  }
  if (CheckUseSp(col, row) == 0) {
    SetState(head, kRuneSelConsumed);
    return 0;
  }
  headIndex = i;
  headKind = board[i].kind;
  SetState(head, kRuneSelConsumed);
  SetState(i, kRuneSelHead);
  return 1;
}

int CGameBattle::CheckUseSp(int col, int row) {
  if (col < 0 || col >= kBoardCols || row < 0 || row >= kBoardRows) return 1;
  const int i = col + kBoardCols * row;
  _RUNE& r = board[i];
  const int k = r.kind;
  const bool opponent = OpponentActs(*this);
  auto showChange = [&] {
    if (RecordsChain(*this)) ArenaSendGameAction(kArenaActionColour, changeCount);
    if (g_EffectCtrl == nullptr) return;
    const Point2D at = GetRunePos(i);
    const float rise = CheckZoom() ? kChangeRiseZoomed : kChangeRise;
    g_EffectCtrl->Create(kEffectChangeCounter, kChangeCounterX, kChangeCounterY,
                         static_cast<float>(changeCount));
    // NOLINTNEXTLINE(bugprone-swapped-arguments): the float position becomes the effect's int place
    g_EffectCtrl->Create(kEffectChangeAtRune, static_cast<int>(at.x), static_cast<int>(at.y - rise),
                         static_cast<float>(changeCount));
  };
  if (headKind == kRuneWild) {
    // After a wild rune any colour is free; the change is still counted.
    if (k == kRuneWild) return 1;
    if (!opponent) {
      ++changeCount;
      showChange();
    }
    return 1;
  }
  if (k == kRuneWild || k == headKind || opponent) return 1;
  if (r.curse == kCurseHidden) r.curse = kCurseNone;
  if (r.selState == kRuneSelHead) {
    SetAttack();
    return 1;
  }
  if (g_MP < 1) {
    EndChain(true);
    return 0;
  }
  g_MP -= 1;
  ++changeCount;
  showChange();
  return 1;
}

void CGameBattle::SetUnitMotion(int kind) {
  if (!units) return;
  auto record = [&](int k) {
    // The list is sized for the longest chain; the chain ends when it is full.
    if (consumedCount < kConsumedMax) consumed[consumedCount++] = k;
  };
  if (kind == kRuneHeal) {
    if (g_Sound != nullptr) g_Sound->Play(kHealRuneSound, false);
    record(kRuneHeal);
    ++kindCount[kRuneHeal];
    return;
  }
  if (kind < 0 || kind >= kRuneHeroKinds) return;  // wild runes and blocked cells feed nobody
  const bool opponentSide = OpponentActs(*this);
  const int first = opponentSide ? kEnemyFirstRow : 0;
  bool recorded = false;
  for (int row = first; row < first + kHeroRowCount; ++row) {
    _UNITDATA* u = units->GetUnit(row);
    if (u == nullptr || u->unitId < 0) continue;
    if (!opponentSide && !IsHeroTakingPart(row)) continue;
    if (u->weaponType != kind + 1) continue;
    if (u->action == kActionIdle || u->action == kActionWeak) u->pendingAction = kActionMove;
    u->readyCount = std::min(u->readyCount + 1, kReadyMax);
    const int hero = opponentSide ? -1 : GetPartyHero(row);
    if (hero >= 0 && g_UnitSlot != nullptr && g_UnitSlot->GetAwakenCount(hero) < kAwakenCountMax)
      g_UnitSlot->SetAwakenCount(hero, kAwakenAddOne);
    if (recorded) continue;
    recorded = true;
    record(kind);
    if (u->action != kActionDead && GetRowHP(row) > 0) {
      ++kindCount[kind];
      if (g_Sound != nullptr) g_Sound->Play(kRuneSoundFirst + u->weaponType, false);
      lastKind = kind;
    }
  }
}

void CGameBattle::SendRuneInputEnd() {
  if (!RecordsChain(*this) || boardInput == 0) return;
  InQueueRune(kRuneLogEnd, kRuneLogEnd);
  SendPacket();
}

void CGameBattle::EndChain(bool consumeHead) {
  endKeepsHead = consumeHead ? 0 : 1;
  SendRuneInputEnd();
  endKeepsHead = 0;
  if (consumeHead && ValidRune(headIndex) && board[headIndex].kind != kRuneBlocked)
    SetState(headIndex, kRuneSelConsumed);
  SetAttack();
}

// --- The hold timer ---

void CGameBattle::ProcessChargeAttack() {
  if (phase != kPhaseChain) return;
  // On the opponent's turn its ticks arrive with its replayed chain.
  if (OpponentActs(*this)) return;
  if (g_ChargeAttack == 0) {
    holdFrames = 0;
    return;
  }
  if (++holdFrames < kHoldTickAt) return;
  holdFrames = kHoldTickBack;
  if (g_MP < 1) {
    // The arena ends the chain where the frame ends, as the opponent's replay of it will.
    if (RecordsChain(*this))
      holdEndDue = 1;
    else
      EndChain(true);
    return;
  }
  g_MP -= 1;
  engine::Log("vib111");
  if (g_Sound != nullptr) g_Sound->Vibrate();
  multiplier += kHoldTickGain;
  if (RecordsChain(*this)) {
    tickMark = 1;
    InQueueRune(kRuneLogTick, kRuneLogTick);
    tickMark = 0;
  }
}

// --- Curses ---

void CGameBattle::CheckRuneSkill() {
  if (IsArena()) return;
  for (_RUNE& r : board) {
    if (r.curse != kCurseBound) continue;
    if (--r.curseTurns <= 0) {
      r.curseTurns = 0;
      r.curse = kCurseNone;
    }
  }
}

void CGameBattle::SetRuneSkill() {
  int enabled[kCurseKinds];
  int count = 0;
  for (int j = 0; j < kCurseKinds; ++j)
    if (g_BattleSKill[j] == 1) enabled[count++] = j;
  if (count == 0) return;
  const int curse = enabled[lrand48() % count];
  // The banner names the curse: frame 0 is the general one, then one frame per curse.
  if (g_EffectCtrl != nullptr)
    g_EffectCtrl->Create(kEffectCurse, kCurseBannerX, kCurseBannerY, static_cast<float>(curse + 1));
  switch (curse) {
    case kCurseCastHide:
      for (_RUNE& r : board)
        if (lrand48() % 100 <= kHideChance) r.curse = kCurseHidden;
      break;
    case kCurseCastBomb:
      for (_RUNE& r : board) {
        if (r.kind != kRuneWild) continue;
        r.curse = kCurseBomb;
        r.curseTurns = kCurseTurns;
      }
      break;
    case kCurseCastBind: {
      const int kind = static_cast<int>(lrand48() % kRuneHeroKinds);
      for (_RUNE& r : board) {
        if (r.kind != kind) continue;
        r.curse = kCurseBound;
        r.curseTurns = kCurseTurns;
      }
      break;
    }
    default:
      break;
  }
}
