// A table of touchable screen controls: buttons that shrink while pressed and report a click on
// release, message boxes that open and close animated, and sling scrollers with fling and bounce.
#pragma once

#include <cstdint>

#include "data/CUtil.h"

// A sling's fling direction: towards larger or smaller positions.
constexpr int kFlingGrow = 1;
constexpr int kFlingShrink = 0;

constexpr int kUIControlMax = 1800;
constexpr int kUISlingMax = 20;
constexpr int kUIRegistMax = 10;
// A message box opens from, and closes back to, this many pixels square.
constexpr int kUIBoxStartSize = 120;

// Control types.
constexpr int kUITypeFree = -1;
constexpr int kUITypeButton = 1;
constexpr int kUITypeMessageBox = 2;
constexpr int kUITypeSling = 3;

// Button states.
constexpr int kButtonIdle = 0;
constexpr int kButtonPressed = 1;
constexpr int kButtonReleasedInside = 2;
constexpr int kButtonReleasedOutside = 3;

// Message box states.
constexpr int kBoxOpening = 0;
constexpr int kBoxOpen = 1;
constexpr int kBoxClosing = 2;

// The kinds of ExeEvent.
constexpr int kEventBoxOpened = 1;
constexpr int kEventClick = 2;

// Sling axes.
constexpr int kSlingHorizontal = 0;
constexpr int kSlingVertical = 1;

// The popup's confirm and cancel buttons; every table lets only these through while it is open.
constexpr int kPopupConfirmId = 473;
constexpr int kPopupCancelId = 474;

class CUICtrl {
 public:
  CUICtrl();
  CUICtrl(const CUICtrl&) = delete;
  CUICtrl& operator=(const CUICtrl&) = delete;

  // Creation and removal.
  void Create(int type, int id, int x, int y, int w, int h);
  void Destroy(int id);

  // Pictures and numbers. `frames` holds the normal and, when n is 2 or more, the pressed frame.
  void SetImage(int id, int sheet, int frame);
  void SetImage(int id, int sheet, const int* frames, int n);
  void SetSecondImage(int id, int sheet, int frame);
  void SetSecondImage(int id, int sheet, const int* frames, int n);
  void SetThirdImage(int id, int sheet, int frame);
  void SetThirdImage(int id, int sheet, const int* frames, int n);
  void SetNumber(int id, int number, int value, int dx, int dy, int align);
  // The main picture's sheet and the second picture's normal frame; -1 and -1 without control.
  void GetImage(int id, int* sheet, int* secondFrame) const;

  void SetPos(int id, int x, int y);
  void SetMove(int id, int x, int y) { SetPos(id, x, y); }
  // (-100, -100) for an id without control.
  Point2D GetPos(int id) const;
  void SetMergy(int id, int dx, int dy);
  void SetClickArea(int id, int x, int y, int w, int h);
  void SetShow(int id, int v);
  void SetEnable(int id, int v);
  int GetEnable(int id) const;
  void SetState(int id, int v);
  int GetState(int id) const;

  // Slings.
  void SetSlingDir(int id, int axis);
  void SetSlingMin(int id, int axis, int v);
  void SetSlingMax(int id, int axis, int v);
  void SetSlingPos(int id, int axis, float p);
  // -1000.0 for an id without control.
  float GetSlingPos(int id, int axis) const;
  void SetSlingEdgeSet(int id, int axis, int v);
  void SetSlingAccelSpeed(int id, int v);
  void SetSlingReduceSpeed(int id, int v);
  void SetSlingMaxSpeed(int id, int v);

  // The registered ids that alone take touches while a screen holds the modal lock.
  void RegistEnableBtn(int id, int on);
  void Destroy_RegistBtn();

  // Record number of the id, -1 if none.
  int GetSlotIndex(int id) const;

  // Per frame and touch.
  void Process();
  void Draw();
  void Draw(int id);
  bool TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  void ExeEvent(int id, int kind);

 private:
  struct Control {
    int16_t type = kUITypeFree;
    int16_t id = -1;
    int16_t show = 0;
    int16_t enable = 0;
    float x = 0.f, y = 0.f;
    int w = 0, h = 0;
    float scale = 1.f;
    int16_t state = 0;
    int16_t boxWidth = 0, boxHeight = 0;
    int16_t sheet = -1, frame = 0, pressedFrame = 0;
    int16_t slingIndex = -1;
    int16_t secondSheet = -1, secondFrame = 0, secondPressedFrame = 0;
    int16_t thirdSheet = -1;  // or the image-number id when numberFlag is 1
    int32_t thirdFrame = 0;   // or the value of the number
    int16_t mergeX = 0, mergeY = 0;
    int16_t numberX = 0, numberY = 0, numberAlign = 0;
    int16_t clickX = -1, clickY = -1, clickW = -1, clickH = -1;
    int16_t numberFlag = 0;
  };

  struct Sling {
    int id = -1;
    int axis = -1;
    int min[2] = {0, 0};
    int max[2] = {0, 0};
    float pos[2] = {0.f, 0.f};
    int edge[2] = {0, 0};
    int accel = 0;
    int reduce = 0;
    int maxSpeed = 0;
    bool dragging = false;
    float downPos[2] = {0.f, 0.f};     // position at touch-down
    float downFinger[2] = {0.f, 0.f};  // finger at touch-down
    float lastFinger[2] = {0.f, 0.f};
    float prevFinger[2] = {0.f, 0.f};
    uint32_t moveTime = 0;  // CUtil::_TimeGetTime of the last move
    int flingDir = -1;
    int flingSpeed = 0;
    float bounce[2] = {0.f, 0.f};
  };

  Control* Find(int id);
  const Control* Find(int id) const;
  Sling* FindSling(int id);
  const Sling* FindSling(int id) const;
  int BindSling(int id);
  static void ResetSling(Sling* s, int id);
  static bool IsAxis(int axis) { return axis == kSlingHorizontal || axis == kSlingVertical; }

  bool PassesFilters(int id) const;
  bool IsRegistered(int id) const;
  bool InsideFrame(const Control& c, int x, int y) const;
  bool TouchButton(Control& c, int x, int y);
  static bool TouchSling(Control& c, Sling& s, int x, int y);

  void ProcessButton(Control& c);
  void ProcessMessageBox(Control& c);
  static void ProcessSling(Sling& s);

  void DrawButton(const Control& c, bool grey);
  static void DrawMessageBox(const Control& c);

  Control m_Ctrl[kUIControlMax];
  Sling m_Sling[kUISlingMax];
  int m_RegistBtn[kUIRegistMax];
  int m_Counter = 0;  // 0 to 100, drives the sparkles
};

// The main table, created with the title, and the lobby's second table for its friend screens.
extern CUICtrl* g_UICtrl;
extern CUICtrl* g_FriendCtrl;

// The modal flags every table obeys. The screens that open these states set and clear them;
// they are defined here because the control tables are the lowest code that reads them.
extern int g_PopupCtrl;       // a popup is open: only 473 and 474
extern int g_SPBuyPop;        // the stamina purchase popup is open: only 475 and 476
extern int g_RegistBtn;       // a modal screen holds the lock: only the registered ids
extern int g_MainScrollStop;  // the lobby's main scroller is stopped: 11-15 and 479-484 are ignored
