// The fade before the lobby hands over to another scene: the screen darkens over a fixed number
// of frames, then the next action runs.
#include "data/CMissionCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "field/CScriptManager.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CGameLobby.h"
#include "lobby/DungeonSelect.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyShared.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"

namespace {
constexpr int kFadeSteps = 26;
constexpr int kFadeAlphaStart = 255;
constexpr int kFadeAlphaStep = 10;
}  // namespace

void CGameLobby::StartFade(int next) {
  m_Fade = 1;
  m_FadeSteps = kFadeSteps;
  m_FadeAlpha = kFadeAlphaStart;
  m_FadeAlphaStep = kFadeAlphaStep;
  m_FadeNext = next;
}

void CGameLobby::SetShowSP(int sp, int action) {
  g_SP -= sp;
  LobbySaveTimers();
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
  m_ShowSP = sp;
  StartFade(action);
}

void CGameLobby::EnterWorld() {
  // A world missing from the package leaves the player in the lobby rather than on no field.
  if (!PrepareWorldStart(g_PlayWorldIndex + 1)) {
    m_Fade = 0;
    return;
  }
  SetParty();
  if (g_LobbyScript != nullptr) g_LobbyScript->Free();
  delete g_LobbyScript;
  g_LobbyScript = nullptr;
  LobbySetProcess(3);
}

void CGameLobby::ProcessFade() {
  if (!m_Fade) return;
  m_FadeAlpha -= m_FadeAlphaStep;
  if (m_FadeAlpha < 0) m_FadeAlpha = 0;
  if (--m_FadeSteps > 0) return;
  // The screen stays dark until the next scene replaces it.
  m_FadeSteps = 0;
  const int next = m_FadeNext;
  m_FadeNext = kFadeNone;
  if (next == kFadeGame) LobbySetProcess(3);
  if (next == kFadeStage) SendMess(kLobbyMessScriptDone, 0, 0, 0);
  if (next == kFadeWorld) EnterWorld();
  if (next == kFadeArena) {
    // The arena stays on screen under the matching wait, which may end without a match.
    m_Fade = 0;
    ArenaConnect(*this);
  }
}

int CGameLobby::GetFadeVeil() const {
  const int veil = kFadeAlphaStart - m_FadeAlpha;
  return veil < 0 ? 0 : (veil > 255 ? 255 : veil);
}
