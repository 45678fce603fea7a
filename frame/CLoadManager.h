// The loading scene: between two scenes it loads the next one's sheets, sounds and data one step
// per frame while drawing a loading screen, then builds that scene and hands over to it.
#pragma once

#include "data/IProcess.h"

inline constexpr int kLoadStatusSize = 200;
inline constexpr int kTipCount = 21;

class CLoadManager : public IProcess {
 public:
  CLoadManager();

  // One load step of the loader of g_ProcState.
  void Process() override;
  // The loading screen; once the last step is done, builds the scene and hands over to it.
  void Draw() override;
  void Init() override { m_Done = 0; }
  void Free() override {}
  void TouchIn(int, int) override {}
  void TouchOut(int, int) override {}
  void TouchMove(int, int) override {}
  int SendMess(int, int, int, int) override { return 1; }

  int GetStep() const { return m_Step; }
  bool IsDone() const { return m_Done != 0; }
  const char* GetStatusText() const { return m_StatusText; }
  int GetTipIndex() const { return m_TipIndex; }

  // The scene of a number: 1 the title, 2 the lobby, 3 the game container; null for any other.
  static IProcess* CreateScene(int state);

 private:
  void LoadIntro();
  void LoadTitle();
  void LoadLobby();
  void LoadGame();
  void LoadGameWorld();
  void DrawTitleScreen();
  void DrawLoadingScreen();
  void PickTip();
  void SetStatusText(const char* text);

  int m_Step = 0;
  unsigned char m_Done = 0;
  char m_StatusText[kLoadStatusSize] = {};
  int m_TipIndex = 0;
};

// The title load's status line "%s (n/10)", cut to the status buffer on a character boundary
// (language texts may be far longer than the line).
void FormatLoadStatus(char (&out)[kLoadStatusSize], const char* text, int n);

// The tips of the lobby and game loading screen, as language text ids.
extern const int strTip[kTipCount];
