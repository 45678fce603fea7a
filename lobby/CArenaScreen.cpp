// The rules of the arena screen: opening it (the ranking asked for, the friends ordered, the
// scroller), the list tabs, the information and season reward popups that lock the other buttons,
// the party screen and the way back.
#include "lobby/CArenaScreen.h"

#include "battle/CGameBattleGlobals.h"
#include "hero/CHeroState.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyShared.h"
#include "lobby/LobbySheets.h"
#include "net/AccountGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"

namespace {

constexpr int kCheckRank = 3046;
constexpr int kScrollAccel = 20;
constexpr int kButtonX = 400, kButtonY = 240;
constexpr int kPartyButtonX = 618, kPartyButtonY = 414;
// The rank button's picture is shared with the new hero popup's accept button, which is centred.
constexpr int kRankButtonX = 705, kRankButtonY = 86;
constexpr int kInfoCloseX = 700, kInfoCloseY = 20;
constexpr int kRewardKindSeason = 6;
constexpr int kRewardGold = 9997;
constexpr int kSeasonRewardAmount = 2;
constexpr int kLowestGrade = 6;
// The list tabs answer 60 < y <= 109; the information pages 47 < y <= 90.
constexpr int kTabTop = 60, kTabBottom = 109;
constexpr int kPageTop = 47, kPageBottom = 90;

ILobbyScreen* OpenArena(CGameLobby& lobby, int) {
  return new CArenaScreen(lobby);
}

}  // namespace

int ArenaGradeIcon(int grade) {
  if (grade < 1 || grade > kLowestGrade) grade = kLowestGrade;
  return 15 - grade;
}

int ArenaGradeName(int grade) {
  if (grade < 1 || grade > kLowestGrade) grade = kLowestGrade;
  return 27 - grade;
}

void InstallArenaScreen() {
  SetLobbyScreenOpener(LobbyScreen::kArena, &OpenArena);
}

CArenaScreen::CArenaScreen(CGameLobby& lobby) : m_Lobby(lobby), m_pUI(std::make_unique<CUICtrl>()) {
  Regist(kCheckRank);
  CreateButtons();
  m_ArenaTab = 0;
  // The battle state and skills of the last battle are not carried into an arena match.
  for (int& v : g_BattleState) v = 0;
  for (int& v : g_BattleSKill) v = 0;
  OrderFriends();
  m_pUI->Create(kUITypeSling, kCtrlArenaScroll, kArenaListX, kArenaListY, kArenaListW, kArenaListH);
  m_pUI->SetSlingDir(kCtrlArenaScroll, kSlingVertical);
  m_pUI->SetSlingPos(kCtrlArenaScroll, kSlingVertical, 0.f);
  m_pUI->SetSlingMin(kCtrlArenaScroll, kSlingVertical, 0);
  m_pUI->SetSlingAccelSpeed(kCtrlArenaScroll, kScrollAccel);
  m_pUI->SetSlingMax(kCtrlArenaScroll, kSlingVertical, 0);
  m_pUI->SetShow(kCtrlArenaScroll, 1);
  m_pUI->SetEnable(kCtrlArenaScroll, 1);
  m_ScrollMemo = 0.f;
  // The ranking may already be here from an earlier visit.
  if (GetArenaRankCount() > 0) m_pUI->SetSlingMax(kCtrlArenaScroll, kSlingVertical, ScrollMax());
  g_MainScrollStop = 1;
}

CArenaScreen::~CArenaScreen() {
  // ArenaFree: the screen's controls go with its table; the lobby scrolls again.
  m_pArenaState.reset();
  g_MainScrollStop = 0;
}

void CArenaScreen::CreateButtons() {
  struct Def {
    int id, x, y, frame, label;
  };
  const int season = g_PlayArenaCnt == kArenaSeasonMatches ? kFrameArenaSeasonReady : kFrameArenaSeason;
  // No message sets a pending rank reward, so the rank button shows its resting frame.
  const Def defs[] = {{kCtrlArenaSeason, kButtonX, kButtonY, season, season},
                      {kCtrlArenaInfo, kButtonX, kButtonY, kFrameArenaInfo, kFrameArenaInfo},
                      {kCtrlArenaRankReward, kRankButtonX, kRankButtonY, kFrameArenaRank, kFrameArenaRank},
                      {kCtrlArenaParty, kPartyButtonX, kPartyButtonY, kFrameArenaStart, kFrameArenaParty}};
  for (const Def& d : defs) {
    m_pUI->Create(kUITypeButton, d.id, d.x, d.y, 0, 0);
    m_pUI->SetImage(d.id, kSheetButton, d.frame);
    m_pUI->SetSecondImage(d.id, kSheetButtonFont, d.label);
    m_pUI->SetShow(d.id, 1);
    m_pUI->SetEnable(d.id, 1);
  }
}

void CArenaScreen::SetArenaButtons(int enable) {
  for (int id = kCtrlArenaSeason; id <= kCtrlArenaParty; ++id) m_pUI->SetEnable(id, enable);
}

void CArenaScreen::OrderFriends() {
  int32_t scores[kArenaFriendMax] = {};
  int count = GetArenaFriendCount();
  if (count > kArenaFriendMax) count = kArenaFriendMax;
  if (count < 0) count = 0;
  for (int i = 0; i < count; ++i) {
    ArenaRow row;
    if (GetArenaFriend(i, &row)) scores[i] = row.score;
  }
  OrderArenaFriends(scores, count, m_FriendOrder);
  m_FriendCount = count;
}

int CArenaScreen::GetShownCount() const {
  return m_ArenaTab == 1 ? m_FriendCount : GetArenaRankCount();
}

bool CArenaScreen::GetShownRow(int j, ArenaRow* row) const {
  if (j < 0 || j >= GetShownCount()) return false;
  if (m_ArenaTab == 1) return GetArenaFriend(m_FriendOrder[j], row);
  return GetArenaRank(j, row);
}

int CArenaScreen::ScrollMax() const {
  const int n = m_ArenaTab == 1 ? g_FriendCnt : GetArenaRankedPlayers();
  // A list shorter than its window does not scroll.
  const int max = n * kArenaRowH - kArenaListWindow;
  return max > 0 ? max : 0;
}

void CArenaScreen::SetArenaTab(int tab) {
  if (tab != 0 && tab != 1) return;
  m_ArenaTab = tab;
  m_pUI->SetSlingMax(kCtrlArenaScroll, kSlingVertical, ScrollMax());
  m_pUI->SetSlingPos(kCtrlArenaScroll, kSlingVertical, 0.f);
  m_ScrollMemo = 0.f;
}

void CArenaScreen::Notify(int type, int a, int b, int c) {
  (void)a, (void)b, (void)c;
  if (type == kLobbyMessRanks && m_ArenaTab == 0)
    m_pUI->SetSlingMax(kCtrlArenaScroll, kSlingVertical, ScrollMax());
  if (type == kLobbyMessFriends) {
    OrderFriends();
    if (m_ArenaTab == 1) m_pUI->SetSlingMax(kCtrlArenaScroll, kSlingVertical, ScrollMax());
  }
  // The wait for an opponent ended without a match: the start can be pressed again.
  if (type == kLobbyMessMatchEnd) m_pUI->SetEnable(kCtrlArenaStart, 1);
}

void CArenaScreen::Process() {
  m_pUI->Process();
  if (m_pArenaState != nullptr) m_pArenaState->Process(m_Lobby.m_pUnitCtrl);
}

bool CArenaScreen::TouchIn(int x, int y) {
  if (m_pArenaState != nullptr) {
    if (m_pUI->TouchIn(x, y)) return true;
    return m_pArenaState->TouchIn(x, y) != 0;
  }
  if (m_Lobby.m_PopupLock == kArenaLockInfo) {
    if (y > kPageTop && y <= kPageBottom && x > 107 && x <= 219) m_InfoPage = 0;
    if (y > kPageTop && y <= kPageBottom && x > 220 && x <= 339) m_InfoPage = 1;
    m_pUI->TouchIn(x, y);
    return true;  // the popup holds the screen
  }
  if (m_Lobby.m_PopupLock != 0) return false;  // the lobby's reward popup takes it
  if (y > kTabTop && y <= kTabBottom) {
    if (x > 20 && x <= 129) {
      SetArenaTab(0);
      return true;
    }
    if (x > 135 && x <= 249) {
      SetArenaTab(1);
      return true;
    }
  }
  return m_pUI->TouchIn(x, y);
}

void CArenaScreen::TouchMove(int x, int y) {
  m_pUI->TouchMove(x, y);
  if (m_pArenaState != nullptr) m_pArenaState->TouchMove(x, y);
}

void CArenaScreen::TouchOut(int x, int y) {
  m_pUI->TouchOut(x, y);
  if (m_pArenaState != nullptr) m_pArenaState->TouchOut(x, y);
}

void CArenaScreen::OpenInfo() {
  SetArenaButtons(0);
  m_Lobby.m_pUI->SetEnable(kCtrlBack, 0);
  m_Lobby.m_PopupLock = kArenaLockInfo;
  m_InfoPage = 0;
  m_pUI->Create(kUITypeButton, kCtrlArenaInfoClose, kInfoCloseX, kInfoCloseY, 0, 0);
  m_pUI->SetImage(kCtrlArenaInfoClose, kSheetCommon, kFrameClose);
  m_pUI->SetShow(kCtrlArenaInfoClose, 1);
  m_pUI->SetEnable(kCtrlArenaInfoClose, 1);
}

void CArenaScreen::CloseInfo() {
  m_pUI->Destroy(kCtrlArenaInfoClose);
  m_Lobby.m_PopupLock = 0;
  m_Lobby.m_pUI->SetEnable(kCtrlBack, 1);
  SetArenaButtons(1);
}

void CArenaScreen::OpenSeasonReward() {
  SetArenaButtons(0);
  m_Lobby.m_pUI->SetEnable(kCtrlBack, 0);
  // Only shown: the reward itself is given when the tenth match starts.
  m_Lobby.CreateRewardPopup(kRewardKindSeason, kRewardGold, kSeasonRewardAmount);
  m_Lobby.m_PopupLock = kArenaLockReward;
}

void CArenaScreen::CloseReward() {
  m_Lobby.m_PopupLock = 0;
  m_Lobby.m_pUI->SetEnable(kCtrlBack, 1);
  SetArenaButtons(1);
}

void CArenaScreen::SetStartFrames() {
  const bool ticket = g_EnterPoint >= 1;
  m_pUI->SetImage(kCtrlArenaStart, kSheetButton, ticket ? kFrameArenaStart : kFrameArenaNoTicket);
  m_pUI->SetSecondImage(kCtrlArenaStart, kSheetButtonFont,
                        ticket ? kFrameArenaStart : kFrameArenaNoTicketText);
}

void CArenaScreen::OpenParty() {
  SetArenaButtons(0);
  m_pUI->Create(kUITypeButton, kCtrlArenaStart, kPartyButtonX, kPartyButtonY, 0, 0);
  SetStartFrames();
  m_pUI->SetShow(kCtrlArenaStart, 1);
  m_pUI->SetEnable(kCtrlArenaStart, m_Lobby.m_MatchStart >= 0 ? 0 : 1);
  for (int id = kCtrlArenaSeason; id <= kCtrlArenaParty; ++id) m_pUI->SetShow(id, 0);
  m_pArenaState = std::make_unique<CHeroState>(kHeroOwnerLobby);
  m_pArenaState->Create(kHeroTabArrange);
  m_ItemsChosen = false;
}

void CArenaScreen::CloseParty() {
  // Leaving keeps the arrangement, and the lobby shows the party as it is now.
  if (m_pArenaState->GetState() == kHeroTabArrange) m_pArenaState->SendMess(kHeroTabArrange, 0);
  m_pArenaState.reset();
  m_pUI->Destroy(kCtrlArenaStart);
  for (int place = 0; place < 4; ++place) m_Lobby.SendMess(kLobbyMessHeroSprite, place, 0, 0);
  for (int id = kCtrlArenaSeason; id <= kCtrlArenaParty; ++id) m_pUI->SetShow(id, 1);
  SetArenaButtons(1);
}

bool CArenaScreen::CtrlMessage(int id, int arg) {
  switch (id) {
    case kCtrlArenaSeason:
      // Only at exactly ten matches; otherwise the button does nothing.
      if (g_PlayArenaCnt == kArenaSeasonMatches && m_Lobby.m_PopupLock == 0) OpenSeasonReward();
      return true;
    case kCtrlArenaRankReward:
      // Its pending frame is never set, so the button rests.
      return true;
    case kCtrlArenaInfo:
      if (m_Lobby.m_PopupLock == 0) OpenInfo();
      return true;
    case kCtrlArenaInfoClose:
      if (m_Lobby.m_PopupLock == kArenaLockInfo) CloseInfo();
      return true;
    case kCtrlArenaParty:
      if (m_pArenaState == nullptr && m_Lobby.m_PopupLock == 0) OpenParty();
      return true;
    case kCtrlArenaStart:
      if (m_pArenaState != nullptr) PressStart();
      return true;
    case kCtrlRewardOk:
      if (m_Lobby.m_PopupLock == kArenaLockReward) CloseReward();
      return false;  // the lobby closes its reward popup
    case kCtrlItemOk:
      if (m_Lobby.m_SelectFor == kCtrlArenaStart) m_ItemsChosen = true;
      return false;  // the lobby takes the choice and repeats the start
    case kCtrlBack:
      if (m_pArenaState == nullptr) return false;  // the lobby closes the screen
      if (m_pArenaState->IsBusy()) return true;
      CloseParty();
      return true;
    case 473:
      if (g_Message != nullptr && g_Message->GetPopID() == kPopupArenaTickets) {
        AnswerTickets();
        return true;
      }
      break;
    default:
      break;
  }
  // The hero screen's own controls while the party screen is open.
  if (m_pArenaState != nullptr && ((id >= 1100 && id <= 1116) || (id >= 1151 && id <= 1164)))
    return m_pArenaState->SendMess(id, arg);
  return false;
}
