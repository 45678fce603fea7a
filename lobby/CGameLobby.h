// The lobby scene, the hub between battles: the account's bars, the party standing in the middle,
// the sliding game menu, the buttons of the sub-screens and the lobby's own popups. One class split
// by topic: the flow (CGameLobby.cpp), drawing, touches, messages, popups, purchases and the fade.
#pragma once

#include <cstdint>
#include <memory>

#include "data/IProcess.h"

class CUICtrl;
class CUnitCtrl;
class CDungeonInfo;
class CQuestBox;
class ILobbyScreen;
enum class LobbyScreen;
namespace engine {
class Sprite;
}

// --- m_Tab: the open sub-screen ---
inline constexpr int kTabNone = 0;
inline constexpr int kTabOption = 4;
inline constexpr int kTabHero = 7;
inline constexpr int kTabMission = 9;
inline constexpr int kTabShop = 10;
inline constexpr int kTabStory = 11;
inline constexpr int kTabArena = 15;
inline constexpr int kTabAttend = 465;

// --- Controls of the lobby's table ---
inline constexpr int kCtrlSPBar = 0;
inline constexpr int kCtrlGoldBar = 1;
inline constexpr int kCtrlVideoGold = 3;
inline constexpr int kCtrlOption = 4;
inline constexpr int kCtrlUpload = 5;
inline constexpr int kCtrlPrologue = 6;
inline constexpr int kCtrlHero = 7;
inline constexpr int kCtrlVideoJewel = 8;
inline constexpr int kCtrlMission = 9;
inline constexpr int kCtrlShop = 10;
inline constexpr int kCtrlStory = 11;
inline constexpr int kCtrlDungeonFirst = 12;  // 12, 13, 14: technical, raid, event
inline constexpr int kCtrlArena = 15;
inline constexpr int kCtrlCloseListFirst = 356;  // 356..358
inline constexpr int kCtrlBack = 359;
inline constexpr int kCtrlRewardOk = 472;
inline constexpr int kCtrlBuySP = 475;
inline constexpr int kCtrlCloseSP = 476;
inline constexpr int kCtrlBuyInven = 477;
inline constexpr int kCtrlCloseInven = 478;
inline constexpr int kCtrlItemPairFirst = 479;  // 479/480, 481/482, 483/484
inline constexpr int kCtrlCloseLevelUp = 485;
inline constexpr int kCtrlCloseNick = 486;
inline constexpr int kCtrlCheckNick = 487;
inline constexpr int kCtrlHeroExchange = 488;
inline constexpr int kCtrlHeroAccept = 489;
inline constexpr int kCtrlFriendFirst = 500;  // 500..599
inline constexpr int kCtrlFriendLast = 599;
inline constexpr int kCtrlFriendOk = 601;
inline constexpr int kCtrlItemCancel = 602;
inline constexpr int kCtrlItemFirst = 603;  // 603..605
inline constexpr int kCtrlItemOk = 606;
inline constexpr int kCtrlFriendCancel = 607;
inline constexpr int kCtrlPositionUp = 1117;
inline constexpr int kCtrlPositionClose = 1118;

// --- Lobby messages (SendMess types) ---
inline constexpr int kLobbyMessCtrl = 0;
inline constexpr int kLobbyMessHeroSprite = 14;
inline constexpr int kLobbyMessMatchEnd = 16;
inline constexpr int kLobbyMessScriptDone = 18;
inline constexpr int kLobbyMessOpenSP = 19;
inline constexpr int kLobbyMessSpecial = 20;
inline constexpr int kLobbyMessHeroAccepted = 21;
inline constexpr int kLobbyMessNickButton = 25;
inline constexpr int kLobbyMessEventButton = 26;
inline constexpr int kLobbyMessMissions = 28;
inline constexpr int kLobbyMessFriends = 29;
inline constexpr int kLobbyMessRanks = 31;

// --- Prices ---
inline constexpr int kSPPrice = 3;     // diamonds for a full SP
inline constexpr int kInvenPrice = 5;  // diamonds for four more slots
inline constexpr int kInvenStep = 4;
inline constexpr int kInvenMax = 200;
inline constexpr int kHeroSwapPrice = 20;  // diamonds for another new hero
inline constexpr int kSpecialSPPrice = 10;

inline constexpr int kCoopFriendMax = 4;
inline constexpr int kFriendSlots = 100;
inline constexpr int kBattleItemCount = 3;

// The fade's next actions.
inline constexpr int kFadeNone = 0;
inline constexpr int kFadeStage = 1;  // the lobby script is freed, then the game scene
inline constexpr int kFadeArena = 2;  // the arena's connection into matching
inline constexpr int kFadeGame = 3;
inline constexpr int kFadeWorld = 4;  // the world of g_PlayWorldIndex is loaded, then the field

class CGameLobby : public IProcess {
 public:
  CGameLobby();
  ~CGameLobby() override;
  CGameLobby(const CGameLobby&) = delete;
  CGameLobby& operator=(const CGameLobby&) = delete;

  // --- The scene interface ---
  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  void TouchIn(int x, int y) override;
  void TouchOut(int x, int y) override;
  void TouchMove(int x, int y) override;
  int SendMess(int type, int a, int b, int c) override;

  // The lobby whose Init ran last and that is not freed yet, or null.
  static CGameLobby* GetCurrent();
  // Adds gold=, jewel=, sp= and level= to a headless run's summary line (CGameLobbySummary.cpp).
  static void PublishSummary();

  void CtrlMessageHandler(int id, int arg);
  void StandByLobby();

  // --- Drawing (CGameLobbyDraw.cpp, CGameLobbyPopupDraw.cpp) ---
  void DrawTop();
  void DrawTop(int tab);
  void DrawBottom();
  void DrawGameMenu();
  void DrawBox(int sheet, int x, int y, int w, int h);
  void DrawRewardPopup();
  void LevelUpPopDraw();
  void NickInputDraw();
  void DrawExpandInventory();
  // The cloud upload dialog, drawn last while g_UploadDataState is 1 or more
  // (CGameLobbyUploadDraw.cpp).
  void DrawUpload();

  // --- The cloud upload dialog's touches (CGameLobbyUpload.cpp) ---
  // Takes every touch while g_UploadDataState is above 0: yes or no on the offer and on a
  // failure, the end of the game once the save is in the cloud, nothing while it is sent.
  void TouchUpload(int x, int y);

  // --- Popups (CGameLobbyPopup.cpp) ---
  void SetBuySPPop(int mode);
  void CloseSPPop();
  void CreateRewardPopup(int kind, int code, int amount);
  void CreateExpandInventory();
  void CloseExpandInventory();
  // The selections before a start; `selectFor` is the control to repeat once they are confirmed.
  void CreateItemPopUp(int selectFor);
  void FreeItemPopUp();
  void CreateFriendPopUp(int selectFor);
  void FreeFriendPopUp();
  void SetTopButtonState(int state);
  void OpenNickInput();
  void CloseNickInput();
  void OpenLevelUpPopup();
  void CloseLevelUpPopup();
  // One of the lobby's own popups (SP, inventory, reward, nickname, level-up) holds the screen.
  bool IsLobbyPopupOpen() const;

  // --- Videos and checks ---
  void SetVideo(int kind);
  static int CheckInventory();

  // --- Sub-screens (LobbyScreens.h) ---
  // Opens a sub-screen through its installed opener as tab `tab`; without an opener, logs and
  // changes nothing.
  bool OpenScreen(LobbyScreen screen, int tab, int arg);
  void CloseScreen();
  // Charges `sp` for a start and begins the hand-over fade with the SP spent floating up; the
  // fade's end runs `action` (kFadeStage or kFadeGame).
  void SetShowSP(int sp, int action);
  // Begins the hand-over fade with nothing spent; its end runs `action`.
  void StartHandOver(int action) { StartFade(action); }
  // Loads the world map and field missions of g_PlayWorldIndex, sets g_Dungeon 0, frees the
  // lobby script and asks for the game scene.
  void EnterWorld();

  // --- State (declaration order of the scene's record) ---
  CUICtrl* m_pUI = nullptr;
  CUICtrl* m_pHeroPopup = nullptr;
  CUICtrl* m_pPopUI = nullptr;              // the buttons of the lobby's own popups
  std::unique_ptr<ILobbyScreen> m_pScreen;  // the open sub-screen, with m_Tab
  // A screen or new-hero popup closed by one of its own events lives on until the next frame
  // begins, so that the call it is still in returns into a live object.
  std::unique_ptr<ILobbyScreen> m_pClosedScreen;
  std::unique_ptr<CUICtrl> m_pClosedHeroPopup;
  int m_MenuY = -480;
  int m_Tab = kTabNone;
  uint8_t m_DungeonOpen[4] = {};
  CDungeonInfo* m_pDungeonInfo[3] = {};
  int64_t m_MatchStart = -1;
  CUnitCtrl* m_pUnitCtrl = nullptr;
  int m_PopupLock = 0;
  int m_RewardKind = -1, m_RewardCode = -1, m_RewardAmount = 0;
  bool m_bRewardShown = false;
  CQuestBox* m_pQuestBox = nullptr;
  uint8_t m_bRewardPopup = 0;
  uint8_t m_Fade = 0;
  int m_FadeSteps = 0, m_FadeAlpha = 0, m_FadeAlphaStep = 0, m_FadeNext = kFadeNone;
  int m_ShowSP = 0;  // the SP spent, shown over the hand-over fade
  int m_SelectFor = -1;
  int m_FriendSelCnt = 0, m_ItemSelCnt = 0;
  bool m_FriendPopup = false, m_ItemPopup = false;
  bool m_InvenPopup = false;
  bool m_NickInput = false;
  bool m_LevelPopup = false;
  int m_PositionSel = 0;  // the party position whose ability 1117 raises
  int m_SPPopMode = 0;
  uint8_t m_bExit = 0;
  engine::Sprite* m_pNickField = nullptr;
  // The party rows of m_pUnitCtrl: the hero in each and its resting place.
  int m_PartyHero[4] = {-1, -1, -1, -1};
  int m_PartyX[4] = {}, m_PartyY[4] = {};
  int m_Frame = 0;  // frames since Init
  // The leaves drifting over the plaza (CGameLobbyLeaves.cpp); age 0 is a free entry.
  struct Leaf {
    float x = 0.f, y = 0.f;
    int frame = 0;
    int age = 0;
  };
  static constexpr int kLeafMax = 8;
  Leaf m_Leaves[kLeafMax];

 private:
  void CreateControls();
  void ReleaseClosed();
  void LoadParty();
  void PlaceParty();
  void ProcessParty();
  void ProcessLeaves();
  void DrawLeaves();
  void ProcessGameMenu();
  void ProcessFade();
  void StartFade(int next);
  void CheckDayChange();
  void ShowFirstStartBox();
  void ShowNewHero();
  void DrawParty();
  void DrawFade();
  int GetFadeVeil() const;
  void DrawSelectPopup();
  void DrawSPPopup();
  void DrawNewHero();
  // Touch routing of the modal boxes and popups; true when one of them took the touch.
  bool RouteModalTouch(int x, int y);
  // Purchases (CGameLobbyBuy.cpp).
  void BuySP();
  void BuyInventory();
  void ExchangeNewHero();
  void AcceptNewHero();
  void UpgradePosition();
  void EnterPrologue();
  void StartSpecialBattle();
  void ToggleFriend(int n);
  void ToggleItem(int n);
  void ConfirmFriends();
  void ConfirmItems();
  void AnswerPopup(int id);
  void CloseRewardPopup();
};

// 1 until the lobby has been shown once.
extern unsigned char g_FirstLobby;
