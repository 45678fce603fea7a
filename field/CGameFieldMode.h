// The story field scene: the party walks a field map where the player touches, meets monsters
// (the banner, then the battle), and walks off an edge into the next map. The game container
// holds it while the play mode is the field.
#pragma once

#include <cstdint>
#include <memory>

#include "data/IProcess.h"
#include "field/FieldScreens.h"

class CUICtrl;

// The field's own sheet of buttons and the mini map's frame.
inline constexpr int kFieldUiSheet = 78;
// Where the pad's knob rests when nobody holds it.
inline constexpr int kPadRestX = 101, kPadRestY = 380;
// The controls laid over the field while it is paused.
inline constexpr int kPauseOverlay[] = {5, 6, 7};

// The exit zone the leader stands in, -1 none: a map change needs the leader to have left it.
extern int UserInPos;
// 1: the virtual pad moves the leader; 0: touches do.
extern int g_ControllerMode;
// 1 while the quest list is open over the field, and the entry of the active quests it shows.
extern int g_FieldQuest;
extern int g_QuestIndex;

class CGameFieldMode : public IProcess {
 public:
  CGameFieldMode();
  ~CGameFieldMode() override;
  CGameFieldMode(const CGameFieldMode&) = delete;
  CGameFieldMode& operator=(const CGameFieldMode&) = delete;

  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  void TouchIn(int x, int y) override;
  void TouchOut(int x, int y) override;
  void TouchMove(int x, int y) override;
  int SendMess(int type, int a, int b, int c) override;

  // An exit zone entered from outside every zone moves the world position and loads that map.
  void CheckNextMap();
  // Replaces the map, path finder, units and script by those of the world's current map.
  void LoadNextMap();
  // The leader walks to the cell of screen point (x, y); false when no path leads there.
  bool MoveLeaderTo(int x, int y);
  // Pad directions (bits: 1 right, 2 down, 4 left, 8 up): the leader walks 36 pixels that way.
  void ControllerMove(int directions);
  // The pad's directions for an angle in degrees (0 right, 90 down).
  static int PadDirections(int angle);

  // The quest list opens at the last quest given (entry 0 when there is none).
  void OpenQuestList();
  // Paging and closing of the open quest list; it takes every touch while it is open.
  void QuestListTouch(int x, int y);

  // Roster heroes whose hit points were never set get those of their level.
  static void SetUnsetHitPoints();
  // Party panel bars: `full` pixels for value / maximum, or -1 (no bar) when the maximum is 0
  // or less; the experience bar shows the progress through the hero's level.
  static int BarWidth(int value, int maximum, int full);
  static int ExpBarWidth(int exp, int level, int full);

  // The touch marker.
  int mouseX = 0, mouseY = 0, mouseFrame = -1, mouseOk = 0;
  int padKnobX = 0, padKnobY = 0, padAngle = 0, padDistance = 0;
  int paused = 0;
  int optionTab = -1;
  // The shop while it is open over the field, else null.
  std::unique_ptr<IFieldScreen> shop;
  int buttonSlide = 0, buttonTimer = 0;

  // The depth-sorted draw list: kind 0 map object of layer 1, 1 unit, 2 field item.
  static constexpr int kLayerListMax = 500;
  struct LayerEntry {
    int16_t kind, index;
    int y;
  };
  LayerEntry layerList[kLayerListMax];
  int layerCount = 0;

 private:
  // The UI control of the field's pause button.
  static constexpr int kPauseButton = 4;

  // The shop over the field (CGameFieldModeShop.cpp).
  void ProcessShop();
  void DrawShop();
  void LoadMapPictures();
  void FreeMapPictures();
  void BattleStartProc();
  void CheckEncounter();
  void LayerSort();
  void LayerDraw();
  void DrawMarker();
  void DrawMiniMap();
  void DrawMiniMapName(const char* name);
  void DrawMainUI();
  void LoadPartyWeaponKinds();
  void DrawLeaderCard(int hero);
  void DrawMemberCard(int place, int hero);
  void DrawQuestList();
  void DrawPause();
  void DrawBanner();
  void SlideButtons();
  void SetPad(int x, int y);
  void ArriveBeside(int zone);

  CUICtrl* fieldUI = nullptr;
  bool m_LayerOverflowSaid = false;
  // The quest whose text the text field holds, so that a page builds it once.
  int m_QuestTextFor = -1;
  // The weapon kind of each party place's battle unit, read at Init.
  int m_WeaponKind[4] = {-1, -1, -1, -1};
};
