// The story chapter screen (tab 11): four chapters that open for diamonds, charge SP on their
// first entry and then lead straight into their field. Rules in CStoryMode.cpp, drawing and
// touches in CStoryModeDraw.cpp.
#pragma once

#include "lobby/LobbyScreens.h"

class CGameLobby;

inline constexpr int kStoryChapters = 4;
inline constexpr int kCtrlChapterFirst = 16;  // 16..19
inline constexpr int kChapterOpenJewel = 10;
inline constexpr int kChapterEntrySP = 2;
inline constexpr int kPopupStoryNotice = 10008;
// Chapter buttons: centres along a row, one size.
inline constexpr int kChapterX0 = 115, kChapterDx = 190, kChapterY = 262;
inline constexpr int kChapterW = 172, kChapterH = 250;

class CStoryMode : public ILobbyScreen {
 public:
  explicit CStoryMode(CGameLobby& lobby);

  void Process() override {}
  void Draw() override;
  bool TouchIn(int x, int y) override;
  void TouchMove(int x, int y) override { (void)x, (void)y; }
  void TouchOut(int x, int y) override;
  bool CtrlMessage(int id, int arg) override;
  bool IsDone() const override { return false; }

  // Chapter i was touched: opens, charges or enters it.
  void SelectChapter(int i);
  // The chapter under (x, y), or -1.
  static int HitTest(int x, int y);

 private:
  CGameLobby& m_Lobby;
  int m_Pressed = -1;
};

// Installs the story mode opener into the lobby's screen table.
void InstallStoryMode();
