// The fade before the lobby hands over to another scene: the screen darkens over a fixed number
// of frames, then the next action runs.
#include "lobby/CGameLobby.h"
#include "lobby/LobbyLinks.h"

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
}

int CGameLobby::GetFadeVeil() const {
  const int veil = kFadeAlphaStart - m_FadeAlpha;
  return veil < 0 ? 0 : (veil > 255 ? 255 : veil);
}
