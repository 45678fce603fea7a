// The arena screen (tab 15): the ranking and friends lists, the player's standing, the
// information popup with its two pages, the tickets, the first-ten-matches reward button, the
// arena party screen and the start into matching. Rules in CArenaScreen.cpp and CArenaStart.cpp,
// drawing in CArenaScreenDraw.cpp.
#pragma once

#include <memory>

#include "lobby/CArenaList.h"
#include "lobby/LobbyScreens.h"

class CGameLobby;
class CHeroState;
class CUICtrl;

// --- Controls of the arena screen ---
inline constexpr int kCtrlArenaSeason = 466;      // first-season reward (ten matches played)
inline constexpr int kCtrlArenaInfo = 467;        // the information popup
inline constexpr int kCtrlArenaRankReward = 468;  // rank reward
inline constexpr int kCtrlArenaParty = 469;       // the arena party screen
inline constexpr int kCtrlArenaStart = 470;       // start into matching
inline constexpr int kCtrlArenaInfoClose = 471;   // close of the information popup
inline constexpr int kCtrlArenaScroll = 486;      // the list scroller

// m_PopupLock while a popup of the screen is shown.
inline constexpr int kArenaLockInfo = 467;
inline constexpr int kArenaLockReward = 468;

// Button frames of sheets 23 and 24.
inline constexpr int kFrameArenaStart = 1;
inline constexpr int kFrameArenaParty = 2;
inline constexpr int kFrameArenaSeasonReady = 3;
inline constexpr int kFrameArenaSeason = 4;
inline constexpr int kFrameArenaRankPending = 5;
inline constexpr int kFrameArenaRank = 6;
inline constexpr int kFrameArenaInfo = 7;
inline constexpr int kFrameArenaNoTicket = 49;      // sheet 23
inline constexpr int kFrameArenaNoTicketText = 62;  // sheet 24

// The arena's sheet of pieces and its ticket picture (also drawn in the lobby's top bar).
inline constexpr int kSheetArenaPieces = 59;
inline constexpr int kFrameArenaTicket = 0;

// The matches after which the first-season reward is shown.
inline constexpr int kArenaSeasonMatches = 10;
// Ten tickets for ten diamonds when none is left.
inline constexpr int kArenaTicketPrice = 10;
inline constexpr int kArenaTicketRefill = 10;
inline constexpr int kPopupArenaTickets = 10005;

// The list: rows of 60 px under a window of 340 px.
inline constexpr int kArenaRowH = 60;
inline constexpr int kArenaListWindow = 340;
inline constexpr int kArenaListX = 25, kArenaListY = 170, kArenaListW = 400, kArenaListH = 280;
inline constexpr int kArenaClipX = 20, kArenaClipY = 170, kArenaClipW = 410, kArenaClipH = 280;

// Rewards per grade on the information page, from grade 6 down to grade 1.
inline constexpr int kArenaGradeReward[6] = {300, 150, 75, 30, 15, 5};

// The grade icon (sheet 59) and grade name (sheet 60) of grade g (1..6); grades outside show 6.
int ArenaGradeIcon(int grade);
int ArenaGradeName(int grade);

class CArenaScreen : public ILobbyScreen {
 public:
  explicit CArenaScreen(CGameLobby& lobby);
  ~CArenaScreen() override;  // ArenaFree

  void Process() override;
  void Draw() override;
  bool TouchIn(int x, int y) override;
  void TouchMove(int x, int y) override;
  void TouchOut(int x, int y) override;
  bool CtrlMessage(int id, int arg) override;
  void Notify(int type, int a, int b, int c) override;
  bool IsDone() const override { return false; }

  // Shows list tab 0 (ranking) or 1 (friends) from its top.
  void SetArenaTab(int tab);
  // How far the shown list scrolls at most.
  int ScrollMax() const;
  // Orders the friends again from the server's list (on opening and when a new list arrives).
  void OrderFriends();
  // The row shown at place j of the current tab; false past its end.
  bool GetShownRow(int j, ArenaRow* row) const;
  int GetShownCount() const;
  bool IsPartyOpen() const { return m_pArenaState != nullptr; }
  CUICtrl& UI() { return *m_pUI; }

  // --- State ---
  int m_ArenaTab = 0;
  int m_FriendOrder[kArenaFriendMax] = {};
  int m_FriendCount = 0;  // friends ordered in m_FriendOrder
  unsigned char m_InfoPage = 0;
  std::unique_ptr<CHeroState> m_pArenaState;
  float m_ScrollMemo = 0.f;
  // The battle items were chosen for the next start.
  bool m_ItemsChosen = false;

 private:
  void CreateButtons();
  void SetArenaButtons(int enable);
  void OpenInfo();
  void CloseInfo();
  void OpenSeasonReward();
  void CloseReward();
  void OpenParty();
  void CloseParty();
  void SetStartFrames();
  // CArenaStart.cpp.
  void PressStart();
  void AnswerTickets();
  // CArenaScreenDraw.cpp.
  void DrawList();
  void DrawRow(const ArenaRow& row, int j, int y);
  void DrawStanding();
  void DrawParty();
  void ArenaPopDraw();
  void DrawInfoRewards();
  void DrawInfoRules();

  CGameLobby& m_Lobby;
  std::unique_ptr<CUICtrl> m_pUI;
};

// The end of the start's hand-over fade: connects if needed, asks for the login, the channel and
// a quick match, and starts the lobby's 20-second wait for an opponent.
void ArenaConnect(CGameLobby& lobby);

// The OK of the offer to befriend the last arena opponent: asks the server to befriend
// g_strOppName and for the friend list again.
void BefriendLastOpponent();

// Installs the arena opener into the lobby's screen table.
void InstallArenaScreen();
