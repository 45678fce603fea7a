// The mission screen (tab 9): the daily missions and the achievements in a scrolling list whose
// claim buttons move with it, the stamps of claimed missions and the crediting of a claim.
// Rules in CMissionScreen.cpp, drawing in CMissionScreenDraw.cpp.
#pragma once

#include <memory>

#include "data/CMissionCtrl.h"  // the reward codes
#include "lobby/LobbyScreens.h"
#include "shop/ShopCards.h"

class CGameLobby;
class CUICtrl;
struct _LOBBYMISSION;

inline constexpr int kCtrlMissionClaimFirst = 362;  // row k is 362 + k
inline constexpr int kCtrlMissionScroll = 486;
inline constexpr int kMissionRowH = 80;
inline constexpr int kMissionListX = 20, kMissionListY = 134, kMissionListW = 570, kMissionListH = 322;
// A claim button's centre: right of its row, level with the row's line.
inline constexpr int kMissionClaimX = 680, kMissionClaimY0 = 176;
inline constexpr int kMissionClaimAreaX = 590, kMissionClaimAreaW = 170;
inline constexpr int kMissionClaimMax = 10;  // the most rows a tab shows
// The rows each table shows: daily 8, relay and event none, achievements the first 10 of 15.
inline constexpr int kMissionRowsShown[4] = {8, 0, 0, 10};

class CMissionScreen : public ILobbyScreen {
 public:
  explicit CMissionScreen(CGameLobby& lobby);
  ~CMissionScreen() override;

  void Process() override;
  void Draw() override;
  bool TouchIn(int x, int y) override;
  void TouchMove(int x, int y) override;
  void TouchOut(int x, int y) override;
  bool CtrlMessage(int id, int arg) override;
  bool IsDone() const override { return false; }

  // Shows table `tab` (0 daily, 3 achievements) from its top, each claim button enabled only
  // for a completed mission whose reward is not taken.
  void SetMissionTab(int tab);
  // Takes the reward of row k of the shown table.
  void Claim(int k);
  int GetTab() const { return m_MissionTab; }
  // How far the list scrolls down at most.
  int ScrollMax() const;
  CUICtrl& UI() { return *m_pUI; }

 private:
  _LOBBYMISSION* Row(int k) const;
  void DrawRow(int k, int y);

  CGameLobby& m_Lobby;
  std::unique_ptr<CUICtrl> m_pUI;
  int m_MissionTab = 0;
  float m_ScrollMemo = 0.f;
};

// Delivers a random box reward (10001..10003) on this device: the shop opens over the lobby with
// the box drawn and revealed. False when the shop cannot open.
bool DeliverBoxReward(CGameLobby& lobby, int code, int amount);
// Installs the mission opener into the lobby's screen table.
void InstallMissionScreen();
