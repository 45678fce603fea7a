// The arena bot's lobby leg: each frame it finds what holds the screen (the title's pictures, a
// popup, the lobby, the arena screen or its party) and touches the one control that leads on.
#include "host/desktop/ArenaLobbyWalk.h"

#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "frame/FrameGlobals.h"
#include "frame/HostBanner.h"
#include "host/desktop/EventPump.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CGameLobby.h"
#include "net/CHttpCtrl2.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"

namespace desktop {

namespace {

constexpr long kWalkTapGap = 45;                                 // frames between two touches
constexpr int kWalkTitleCloseX = 770, kWalkTitleCloseY = 20;     // the promotional pictures' close corner
constexpr int kWalkBoxOkX = 400, kWalkBoxOkY = 315;              // the first start box
constexpr int kWalkArenaButtonX = 630, kWalkArenaButtonY = 354;  // the game menu's arena button at rest
// The popups' OK pictures hang from their control's point: their middle lies this far from it.
constexpr int kWalkOkDx = 50, kWalkOkDy = 20;
constexpr long kWalkBefriendWait = 600;  // frames for the befriend answers after the OK
constexpr long kWalkNoOfferWait = 240;   // frames the lobby is watched for the offer

}  // namespace

void ArenaLobbyWalk::Tap(long frame, int x, int y) {
  ReplayEvent e{};
  e.frame = frame;
  e.x = x;
  e.y = y;
  e.kind = ReplayEvent::Kind::Down;
  QueueReplayEvent(e);
  e.kind = ReplayEvent::Kind::Up;
  QueueReplayEvent(e);
  m_nextTapAt = frame + kWalkTapGap;
}

void ArenaLobbyWalk::Step(long frame, bool matchOver) {
  m_lastFrame = frame;
  if (g_ProcState == kSceneGame) m_battleSeen = true;
  if (m_doneAt >= 0 || frame < m_nextTapAt) return;
  if (g_ProcState == kSceneTitle) {
    // The title's promotional pictures, once the account is in: their close corner leads on.
    if (g_LoadBanner && g_HttpCtrl != nullptr && g_HttpCtrl->m_UID >= 0 && g_HttpCtrl->m_BannerCnt >= 1)
      Tap(frame, kWalkTitleCloseX, kWalkTitleCloseY);
    return;
  }
  CGameLobby* lobby = CGameLobby::GetCurrent();
  if (g_ProcState != kSceneLobby || lobby == nullptr || NextState != kNoNextState) return;
  if (m_started && !matchOver) {
    // A wait that ran out without a match leaves the arena screen up again: start once more.
    if (!m_battleSeen && lobby->m_MatchStart < 0 && lobby->m_pScreen != nullptr) m_started = false;
    return;
  }
  // The lobby's notice box lies over everything, popups included, and takes their touches.
  if (g_Box != nullptr || lobby->m_pQuestBox != nullptr) {
    Tap(frame, kWalkBoxOkX, kWalkBoxOkY);
    return;
  }
  if (g_Message != nullptr && g_Message->GetPopID() != -1) {
    const int id = g_Message->GetPopID();
    const Point2D ok = g_Message->GetPopupCtrl().GetPos(kPopupConfirmId);
    if (id == kPopupArenaTickets) {
      // Buying tickets is not the walk's to decide: it stops here, and says why.
      engine::Log("arena lobby: no ticket left, the walk ends");
      m_doneAt = frame;
      return;
    }
    engine::Log("arena lobby: popup %d answered", id);
    Tap(frame, ok.x + kWalkOkDx, ok.y + kWalkOkDy);
    if (id == kPopupOpponent) m_befriended = true;
    return;
  }
  if (matchOver) {
    if (m_befriended) {
      m_doneAt = frame + kWalkBefriendWait;
      return;
    }
    if (m_lobbyBackAt < 0) m_lobbyBackAt = frame;
    if (frame >= m_lobbyBackAt + kWalkNoOfferWait) {
      engine::Log("arena lobby: no offer to befriend the opponent");
      m_doneAt = frame;
    }
    return;
  }
  if (lobby->m_ItemPopup && g_FriendCtrl != nullptr) {
    const Point2D ok = g_FriendCtrl->GetPos(kCtrlItemOk);
    Tap(frame, ok.x + kWalkOkDx, ok.y + kWalkOkDy);
    return;
  }
  auto* arena = dynamic_cast<CArenaScreen*>(lobby->m_pScreen.get());
  if (arena == nullptr) {
    if (lobby->m_pScreen == nullptr && lobby->m_MenuY == 0 && !lobby->IsLobbyPopupOpen())
      Tap(frame, kWalkArenaButtonX, kWalkArenaButtonY);
    return;
  }
  if (lobby->m_MatchStart >= 0) {
    m_started = true;
    engine::Log("arena lobby: matching");
    return;
  }
  const Point2D at = arena->UI().GetPos(arena->IsPartyOpen() ? kCtrlArenaStart : kCtrlArenaParty);
  Tap(frame, at.x, at.y);
}

}  // namespace desktop
