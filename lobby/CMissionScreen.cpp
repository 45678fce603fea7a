// The rules of the mission screen: its two tabs, the claim buttons that follow the scrolled list,
// and a claim: the mission marked taken and saved, gold and diamonds credited at once, SP and
// boxes delivered here, the server told, and the reward popup opened.
#include "lobby/CMissionScreen.h"

#include "data/CEncryption.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyShared.h"
#include "lobby/LobbySheets.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"

namespace {

constexpr int kUpdateMissionInfo = 3025;
constexpr int kAddGift = 3049;
constexpr int kClaimFrame = 26;
constexpr int kScrollAccel = 20;
// Tab headers answer 75 < y <= 125: the daily tab 29 < x <= 162, the achievements 170 <= x <= 302.
constexpr int kTabTop = 75, kTabBottom = 125;

ILobbyScreen* OpenMissions(CGameLobby& lobby, int) {
  g_MissionNew = 0;
  return new CMissionScreen(lobby);
}

}  // namespace

bool DeliverBoxReward(CGameLobby& lobby, int code, int amount) {
  // One box is drawn per claim; no mission gives more than one.
  if (amount != 1) engine::Log("missions: box reward %d x%d opens one box", code, amount);
  if (lobby.OpenScreen(LobbyScreen::kShop, kTabShop, code)) return true;
  engine::Log("missions: box reward %d could not be opened", code);
  return false;
}

void InstallMissionScreen() {
  SetLobbyScreenOpener(LobbyScreen::kMission, &OpenMissions);
}

CMissionScreen::CMissionScreen(CGameLobby& lobby) : m_Lobby(lobby), m_pUI(std::make_unique<CUICtrl>()) {
  m_pUI->Create(kUITypeSling, kCtrlMissionScroll, kMissionListX, kMissionListY, kMissionListW, kMissionListH);
  m_pUI->SetSlingDir(kCtrlMissionScroll, kSlingVertical);
  m_pUI->SetSlingPos(kCtrlMissionScroll, kSlingVertical, 0.f);
  m_pUI->SetSlingMin(kCtrlMissionScroll, kSlingVertical, 0);
  m_pUI->SetSlingAccelSpeed(kCtrlMissionScroll, kScrollAccel);
  m_pUI->SetSlingMax(kCtrlMissionScroll, kSlingVertical, 320);
  for (int k = 0; k < kMissionClaimMax; ++k) {
    const int id = kCtrlMissionClaimFirst + k;
    m_pUI->Create(kUITypeButton, id, kMissionClaimX, kMissionClaimY0 + kMissionRowH * k, 0, 0);
    m_pUI->SetImage(id, kSheetButton, kClaimFrame);
    m_pUI->SetSecondImage(id, kSheetButtonFont, kClaimFrame);
    m_pUI->SetClickArea(id, kMissionClaimAreaX, kMissionListY, kMissionClaimAreaW, kMissionListH);
  }
  SetMissionTab(0);
  // The lobby's own scrollers and game menu rest while the list is open.
  g_MainScrollStop = 1;
}

CMissionScreen::~CMissionScreen() {
  // However the screen closes, the lobby's scrolling comes back.
  g_MainScrollStop = 0;
}

_LOBBYMISSION* CMissionScreen::Row(int k) const {
  int count = 0;
  _LOBBYMISSION* table = GetLobbyMissionTable(m_MissionTab, &count);
  const int shown = kMissionRowsShown[m_MissionTab];
  return table != nullptr && k >= 0 && k < shown && k < count ? &table[k] : nullptr;
}

int CMissionScreen::ScrollMax() const {
  return kMissionRowsShown[m_MissionTab] * kMissionRowH - 320;
}

void CMissionScreen::SetMissionTab(int tab) {
  if (tab != kDayMissionTable && tab != kAchieveMissionTable) return;
  m_MissionTab = tab;
  m_pUI->SetSlingPos(kCtrlMissionScroll, kSlingVertical, 0.f);
  m_pUI->SetSlingMax(kCtrlMissionScroll, kSlingVertical, ScrollMax());
  m_ScrollMemo = 0.f;
  for (int k = 0; k < kMissionClaimMax; ++k) {
    const int id = kCtrlMissionClaimFirst + k;
    m_pUI->SetPos(id, kMissionClaimX, kMissionClaimY0 + kMissionRowH * k);
    const _LOBBYMISSION* m = Row(k);
    m_pUI->SetShow(id, m != nullptr ? 1 : 0);
    m_pUI->SetEnable(id, m != nullptr && m->lmState == kLobbyCompleted ? 1 : 0);
  }
}

void CMissionScreen::Claim(int k) {
  _LOBBYMISSION* m = Row(k);
  if (m == nullptr || m->lmState != kLobbyCompleted || m_Lobby.m_bRewardPopup) return;
  m_Lobby.m_bRewardPopup = 1;
  const int code = m->lmRewardKind, amount = m->lmRewardValue;
  m->lmProgress = 0;
  m->lmState = kLobbyTaken;
  m_pUI->SetEnable(kCtrlMissionClaimFirst + k, 0);
  engine::LogLine("MSAVE_8");
  SaveFile(kFileMission);
  m_Lobby.CreateRewardPopup(m_MissionTab + 2, code, amount);
  if (g_Enc != nullptr && code == kRewardGold) g_Enc->_ADD(&g_GOLD, amount);
  if (g_Enc != nullptr && code == kRewardJewel) g_Enc->_ADD(&g_Jewel, amount);
  // The server's gift box keeps nothing for a game played on its own: SP and boxes are given
  // here, and the gift below is recorded as already delivered.
  if (code == kRewardSP) g_SP += amount;
  SaveFile(kFileInventory);
  CNetWorkCtrl::InsertMessText("Mission Gift");
  if (g_NetWorkCtrl != nullptr) {
    g_NetWorkCtrl->RegistPacket(kUpdateMissionInfo, -1, -1, -1);
    g_NetWorkCtrl->RegistPacket(kAddGift, code, amount, 0);
  }
  // Last: the shop takes the lobby's screen over from this one, which lives on to the next frame.
  if (code >= kRewardBoxFirst && code <= kRewardBoxLast) DeliverBoxReward(m_Lobby, code, amount);
}

void CMissionScreen::Process() {
  m_pUI->Process();
}

bool CMissionScreen::TouchIn(int x, int y) {
  if (m_Lobby.m_bRewardPopup) return true;
  if (y > kTabTop && y <= kTabBottom) {
    if (x > 29 && x <= 162) {
      SetMissionTab(kDayMissionTable);
      return true;
    }
    if (x >= 170 && x <= 302) {
      SetMissionTab(kAchieveMissionTable);
      return true;
    }
  }
  return m_pUI->TouchIn(x, y);
}

void CMissionScreen::TouchMove(int x, int y) {
  m_pUI->TouchMove(x, y);
}

void CMissionScreen::TouchOut(int x, int y) {
  m_pUI->TouchOut(x, y);
}

bool CMissionScreen::CtrlMessage(int id, int arg) {
  (void)arg;
  if (id >= kCtrlMissionClaimFirst && id < kCtrlMissionClaimFirst + kMissionClaimMax) {
    Claim(id - kCtrlMissionClaimFirst);
    return true;
  }
  return false;
}
