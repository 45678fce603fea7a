// The options screen: four on/off switches (music, sound effects, vibration and a fourth that is
// only kept), each applied and saved the moment it changes. Opened over the lobby and the field.
#pragma once

#include <memory>

class CUICtrl;

inline constexpr int kCtrlOptionClose = 360;
inline constexpr int kCtrlOptionOk = 361;
inline constexpr int kOptionSwitches = 4;
// Switch i answers touches with kOptionTop + kOptionDy*i < y <= kOptionTop + kOptionDy*i + 30.
inline constexpr int kOptionTop = 114, kOptionDy = 53, kOptionRowH = 30;
// The "on" side answers 420 < x <= 454, the "off" side 525 < x <= 559.
inline constexpr int kOptionOnLeft = 420, kOptionOffLeft = 525, kOptionSideW = 34;

class COptionScreen {
 public:
  COptionScreen();
  ~COptionScreen();
  COptionScreen(const COptionScreen&) = delete;
  COptionScreen& operator=(const COptionScreen&) = delete;

  void Process();
  void Draw();
  void TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  // True for the screen's own close buttons; the screen is then done.
  bool CtrlMessage(int id);
  bool IsDone() const { return m_Done; }

  // The switch under (x, y) and the side touched (1 on, 0 off); -1 when the touch is on none.
  static int SwitchAt(int x, int y, int* on);
  // Sets switch `i`, starts or stops what it governs and saves the options; nothing when unchanged.
  static void SetSwitch(int i, int on);

 private:
  std::unique_ptr<CUICtrl> m_pUI;
  bool m_Done = false;
};

// Installs the options opener into the lobby's screen table.
void InstallOptionScreen();
