// The field scene's flow: what Init loads and Free releases, the order of a frame, encounters
// with their banner and the hand-over to the battle, and the field buttons sliding away while
// the leader walks.
#include "field/CGameFieldMode.h"
#include "field/FieldScreens.h"

#include <algorithm>
#include <string>

#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrl.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "engine/RunSummary.h"
#include "field/CFieldItem.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "render/Sound.h"

int UserInPos = -1;
int g_ControllerMode = 0;

namespace {

struct SheetLoad {
  int slot;
  const char* name;
};
constexpr SheetLoad kFieldSheets[] = {{72, "emoticon"}, {78, "fieldui"}, {87, "field_shadow"},
                                      {73, "cursor"},   {74, "cursor2"}, {70, "eff_awaken"}};
constexpr int kFieldButtons[] = {1400, 1401, 1402, 1403};
constexpr int kFieldButtonFrames[] = {10, 11, 12, 25};
constexpr int kButtonOriginX = 400, kButtonOriginY = 240;
constexpr int kMusic = 0;
constexpr const char* kMusicName = "snd_1";

// The unit that met the party and the encounter banner.
constexpr int kFirstMapUnit = 4;
constexpr int kNeverFights = 7;
constexpr int kMessToBattle = 7;
constexpr int kBandGrow = 40, kBandStop = 180, kTextGrow = 80, kTextStop = 400;
constexpr int kFadeGrow = 25, kFadeFull = 255;

// Field buttons: they slide 20 pixels a frame down to 340 while the leader walks and back up to
// 240 after it has stood for 31 frames.
constexpr int kSlideStep = 20, kSlideDown = 100, kStandFrames = 31;
constexpr int kMarkerLastFrame = 6;

}  // namespace

CGameFieldMode::CGameFieldMode() = default;

namespace {

// The field's part of a headless run's summary line: the map and the leader's map position.
void PublishSummary() {
  engine::AddSummaryField(
      "map", [] { return std::string(g_WorldmapInfo != nullptr ? g_WorldmapInfo->GetCurMapName() : ""); });
  auto leader = [] { return g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(0) : nullptr; };
  engine::AddSummaryField("x", [leader] { return std::to_string(leader() != nullptr ? leader()->x : -1); });
  engine::AddSummaryField("y", [leader] { return std::to_string(leader() != nullptr ? leader()->y : -1); });
}

}  // namespace

CGameFieldMode::~CGameFieldMode() {
  delete fieldUI;
}

void CGameFieldMode::LoadMapPictures() {
  if (g_MapCtrl == nullptr) return;
  g_MapCtrl->Load_MapTile();
  g_MapCtrl->Load_MapUnitImage();
}

void CGameFieldMode::FreeMapPictures() {
  if (g_MapCtrl == nullptr) return;
  g_MapCtrl->Free_MapTile();
  g_MapCtrl->Free_MapUnitImage();
}

void CGameFieldMode::Init() {
  if (g_Sound != nullptr) {
    g_Sound->Load(kMusic, kMusicName);
    g_Sound->Play(kMusic, true);
  }
  LoadMapPictures();
  if (g_Grp != nullptr)
    for (const SheetLoad& s : kFieldSheets) g_Grp->LoadSprite(s.slot, s.name);
  if (g_UICtrl != nullptr) {
    g_UICtrl->SetEnable(kPauseButton, 1);
    g_UICtrl->SetShow(kPauseButton, 1);
    for (int id : kPauseOverlay) {
      g_UICtrl->SetEnable(id, 0);
      g_UICtrl->SetShow(id, 0);
    }
  }
  delete fieldUI;
  fieldUI = new CUICtrl();
  for (size_t i = 0; i < std::size(kFieldButtons); ++i) {
    fieldUI->Create(kUITypeButton, kFieldButtons[i], kButtonOriginX, kButtonOriginY, 0, 0);
    fieldUI->SetImage(kFieldButtons[i], kFieldUiSheet, kFieldButtonFrames[i]);
  }
  padKnobX = kPadRestX;
  padKnobY = kPadRestY;
  padDistance = 0;
  g_FieldQuest = 0;
  SetUnsetHitPoints();
  LoadPartyWeaponKinds();
  mouseFrame = -1;
  buttonSlide = buttonTimer = 0;
  PublishSummary();
  PublishScriptSummary();
  // The map's script gets its first look at once, so an opening event starts before the first
  // frame is drawn.
  if (g_Script != nullptr) g_Script->Process();
}

void CGameFieldMode::Free() {
  shop.reset();
  if (g_Grp != nullptr)
    for (const SheetLoad& s : kFieldSheets) g_Grp->UnloadSprite(s.slot);
  FreeMapPictures();
  delete fieldUI;
  fieldUI = nullptr;
}

void CGameFieldMode::Process() {
  if (shop != nullptr) {
    ProcessShop();
    return;
  }
  if (FieldScreenOpen()) {
    GetFieldScreens().ScreenProcess();
    if (g_Message != nullptr) g_Message->Process();
    return;
  }
  if (optionTab >= 0) {
    if (fieldUI != nullptr) fieldUI->Process();
    if (g_Message != nullptr) g_Message->Process();
    return;
  }
  if (g_BattleProc > 0) {
    BattleStartProc();
    return;
  }
  if (g_MapCtrl != nullptr) g_MapCtrl->Process();
  if (g_UnitCtrl != nullptr && !paused) g_UnitCtrl->Process();
  if (g_FieldItem != nullptr) g_FieldItem->Process();
  LayerSort();
  if (g_UICtrl != nullptr) g_UICtrl->Process();
  if (fieldUI != nullptr) fieldUI->Process();
  if (g_Mission != nullptr) g_Mission->Process();
  if (g_Message != nullptr) g_Message->Process();
  const bool scripted = g_Script != nullptr && g_Script->Process() != 0;
  if (mouseFrame >= 0 && ++mouseFrame > kMarkerLastFrame) mouseFrame = -1;
  if (g_Box != nullptr) {
    g_Box->Process();
    // A box that has closed goes (the script also takes away the ones it waits for).
    if (g_Box->IsClosed()) {
      delete g_Box;
      g_Box = nullptr;
    }
  }
  if (!paused && !scripted) CheckEncounter();
  SlideButtons();
  if (g_ControllerMode == 1 && padDistance > 20 && !scripted) ControllerMove(PadDirections(padAngle));
}

void CGameFieldMode::CheckEncounter() {
  if (g_UnitCtrl == nullptr) return;
  const int row = g_UnitCtrl->CheckBattle();
  if (row < kFirstMapUnit) return;
  const _UNITDATA* u = g_UnitCtrl->GetUnit(row);
  if (u == nullptr || u->unitId == kNeverFights) return;
  // The leader stops where it met the monster; the container starts the banner.
  if (_UNITDATA* leader = g_UnitCtrl->GetUnit(0)) leader->pathLength = leader->pathIndex = 0;
  SendSceneMess(kMessPlayMode, kPlayBattle, row, 0);
}

void CGameFieldMode::BattleStartProc() {
  if (g_BattleProc == 1) {
    if (g_BattleRectY1 < kBandStop)
      g_BattleRectY1 = std::min(g_BattleRectY1 + kBandGrow, kBandStop);
    else if (g_BattleTextX < kTextStop)
      g_BattleTextX = std::min(g_BattleTextX + kTextGrow, kTextStop);
    else
      g_BattleProc = 2;
  } else if (g_BattleProc == 2) {
    g_BattleFade = std::min(g_BattleFade + kFadeGrow, kFadeFull);
    if (g_BattleFade >= kFadeFull) g_BattleProc = 3;
  } else if (g_BattleProc == 3) {
    g_BattleProc = 0;
    SendSceneMess(kMessToBattle, 0, 0, 0);
  }
}

void CGameFieldMode::SlideButtons() {
  const _UNITDATA* leader = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(0) : nullptr;
  const bool walking = leader != nullptr && leader->pathLength > 0;
  if (walking) {
    buttonTimer = 0;
    buttonSlide = std::min(buttonSlide + kSlideStep, kSlideDown);
  } else if (++buttonTimer >= kStandFrames) {
    buttonSlide = std::max(buttonSlide - kSlideStep, 0);
  }
  if (fieldUI != nullptr)
    for (int id : kFieldButtons) fieldUI->SetPos(id, kButtonOriginX, kButtonOriginY + buttonSlide);
}
