// Awakening: the heroes' skill buttons (awakening a hero whose gauge is full, then using its
// skill), the switch between a unit's normal and awakened forms, and the buttons' drawing.
#include <algorithm>
#include <cstdio>

#include "battle/ArenaSend.h"
#include "battle/BattleSheets.h"
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "engine/Director.h"
#include "engine/FrameAllocations.h"
#include "render/Graphics.h"

using namespace combat;

namespace {

// The skill buttons: 40 by 41 pixels, 46 apart, in a row along the top edge over the heroes'
// side, where they cover no hero (plain or zoomed board) and no bar.
constexpr int kButtonLeft = 553;
constexpr int kButtonWidth = 40;
constexpr int kButtonPitch = 46;
constexpr int kButtonTop = 3;
constexpr int kButtonBottom = 44;
constexpr int kZoomRise = 0;
constexpr int kButtonWaiting = 4;
constexpr int kButtonReady = 5;
constexpr float kButtonScale = 0.6f;
constexpr float kFaceScale = 0.55f;
// An awakening lasts 10 seconds and the equipment's awakening time; its skill can be used once
// half a second of it has passed.
constexpr int kAwakenBaseFrames = 600;
constexpr int kSkillAfterFrames = 31;
constexpr int kNoSkillsState = 3;

int AwakenFrames(const CGameBattle& b, int row) {
  return GetBonus(b, row).awakenSeconds * engine::Director::kFramesPerSecond + kAwakenBaseFrames;
}

bool GaugeFull(const CGameBattle& b, int row) {
  const int hero = b.GetPartyHero(row);
  return hero >= 0 && g_UnitSlot != nullptr && g_UnitSlot->GetAwakenCount(hero) >= kAwakenMax;
}

void PressSkillButton(CGameBattle& b, int row) {
  if (!IsAlive(b, row) || !GaugeFull(b, row) || g_SkillEable[row] != 1) return;
  if (b.phase != kPhaseInput || b.playerTurn == 0) return;
  _UNITDATA& u = *Unit(b, row);
  if (u.awakened == 0 && u.awakenTimer < 1) {
    // The awakening effect switches the form when it is 15 frames old (message 4).
    if (g_EffectCtrl != nullptr)
      u.effectHandle = g_EffectCtrl->Create(kEffectAwakenStart, u.x, u.y, static_cast<float>(row));
    u.awakenTimer = AwakenFrames(b, row);
    // The awakened sheets load a sheet a frame while the effect plays.
    b.units->QueueAwakenSheets(row);
    if (g_Dungeon == kBattleArena) ArenaSendGameAction(kArenaActionAwaken, row);
    return;
  }
  if (u.awakened == 0) return;
  if (AwakenFrames(b, row) - u.awakenTimer < kSkillAfterFrames || CannotAct(u) ||
      g_BattleState[kNoSkillsState] == 1)
    return;
  b.UseSkill(row);
  g_UnitSlot->SetAwakenCount(b.GetPartyHero(row), 0);
  if (g_Dungeon == kBattleArena) ArenaSendGameAction(kArenaActionSkill, row);
}

}  // namespace

bool CGameBattle::SkillTouchIn(int x, int y) {
  const int rise = CheckZoom() ? kZoomRise : 0;
  if (y < kButtonTop - rise || y > kButtonBottom - rise) return false;
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int left = kButtonLeft + kButtonPitch * i;
    if (x < left || x > left + kButtonWidth) continue;
    PressSkillButton(*this, i);
    return true;
  }
  return false;
}

void CGameBattle::ArenaAwaken(int row) {
  _UNITDATA* u = Unit(*this, row);
  if (u == nullptr || u->unitId < 0 || u->awakened != 0 || u->awakenTimer > 0) return;
  if (g_EffectCtrl != nullptr && u->effectHandle == -1)
    u->effectHandle = g_EffectCtrl->Create(kEffectAwakenStart, u->x, u->y, static_cast<float>(row));
  u->awakenTimer = AwakenFrames(*this, row);
  units->QueueAwakenSheets(row);
}

void CGameBattle::SetAwakening(int row, bool on) {
  _UNITDATA* u = Unit(*this, row);
  if (u == nullptr || u->unitId < 0) return;
  // Only a unit with an awakened form has the other motion file; without one it keeps its own.
  if (u->hasAwakenedForm != 0) {
    char file[96];
    std::snprintf(file, sizeof file, "unit/battle/battle%d/battle_%d_%s.mot", u->unitId, u->unitId,
                  on ? "s" : "n");
    units->MotionChange(row, file);
    engine::MarkSceneWork();  // the motion file was read in this frame
    // An awakening that did not come through the button (the arena's) asks for its sheets now;
    // the form's own motions hang their parts on sprites with room for them.
    if (on) units->QueueAwakenSheets(row);
    units->ReserveChildLists(row, on);
  }
  if (!on && IsRosterRow(row) && g_UnitSlot != nullptr && GetPartyHero(row) >= 0)
    g_UnitSlot->SetAwakenCount(GetPartyHero(row), 0);
  const bool dead = g_Dungeon == kBattleArena && GetRowHP(row) < 1;
  units->ResetMotionBuffer(row);
  u->action = u->pendingAction = dead ? kActionDead : kActionIdle;
  u->frameIndex = u->frameTick = 0;
  u->restart = 1;
  u->awakened = on ? 1 : 0;
}

void CGameBattle::DrawSkillButtons() {
  if (g_Grp == nullptr || !units) return;
  const int y = (kButtonTop + kButtonBottom) / 2 - (CheckZoom() ? kZoomRise : 0);
  for (int i = 0; i < kHeroRowCount; ++i) {
    if (!IsHeroTakingPart(i)) continue;
    const int x = kButtonLeft + kButtonPitch * i + kButtonWidth / 2;
    const bool ready = IsAlive(*this, i) && GaugeFull(*this, i);
    g_Grp->SpriteBlt3(kHudSheet, ready ? kButtonReady : kButtonWaiting, x, y, kButtonScale, kButtonScale);
    g_Grp->SpriteBlt3(kFaceSheet, GetPartyHero(i), x, y, kFaceScale, kFaceScale);
  }
}
