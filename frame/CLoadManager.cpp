// The loading scene's flow and drawing: one step of the right loader per frame, the two loading
// screens, and the hand-over to the scene it was loading.
#include "frame/CLoadManager.h"

#include <cstdio>
#include <cstdlib>

#include "data/DataGlobals.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "frame/CGameManager.h"
#include "frame/CTitle.h"
#include "frame/FrameGlobals.h"
#include "frame/LoadingIndicator.h"
#include "lobby/CGameLobby.h"
#include "net/CHttpCtrl2.h"
#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"

const int strTip[kTipCount] = {20,  74, 30, 256, 50,  219, 43,  57,  38, 239, 47,
                               102, 53, 85, 263, 100, 173, 124, 143, 56, 86};

namespace {

// The intro and title loading screen.
constexpr int kIndicatorY = 360;
// Up to this step the lit piece moves every frame; after it, every third frame with the line
// that says data is being received from the server.
constexpr int kLastQuickStep = 14;
constexpr int kBlinkPeriod = 20;
constexpr int kBlinkOnFrames = 10;
// The line in the player's language (the Korean file holds the line as the game has always said it).
constexpr int kServerLineText = 362;

// The lobby and game loading screen.
constexpr int kLoadingPictureSheet = 806;
constexpr int kLoadingBaseFrames = 5;
constexpr int kLoadingPhases = 6;
constexpr int kTipTextSize = 14;

// "%s (n/10)" may be longer than the status line; it is built here first.
constexpr int kStatusWorkSize = kTextBytesMax + 16;

}  // namespace

CLoadManager::CLoadManager() = default;

IProcess* CLoadManager::CreateScene(int state) {
  switch (state) {
    case kSceneTitle:
      return new CTitle();
    case kSceneLobby:
      return new CGameLobby();
    case kSceneGame:
      return new CGameManager();
    default:
      return nullptr;
  }
}

void CLoadManager::Process() {
  // Every loading step builds part of the next scene; its sheets decode together at its end.
  engine::MarkSceneWork();
  SheetBatch sheets;
  switch (g_ProcState) {
    case kSceneStart:
      LoadIntro();
      break;
    case kSceneTitle:
      LoadTitle();
      break;
    case kSceneLobby:
      LoadLobby();
      break;
    case kSceneGame:
      LoadGame();
      break;
    default:
      // No such scene: nothing to load, and no scene will be built.
      if (!m_Done) engine::Log("NEXT SET %d: no such scene", g_ProcState);
      m_Done = 1;
      break;
  }
  ++m_Step;
}

void CLoadManager::Draw() {
  if (g_ProcState == kSceneStart || g_ProcState == kSceneTitle)
    DrawTitleScreen();
  else
    DrawLoadingScreen();
  if (!m_Done) return;
  engine::MarkSceneWork();
  const int state = g_ProcState;
  // The loading scene is done with: g_Proc is this object until the next line replaces it.
  g_Proc = nullptr;
  delete this;
  IProcess* next = CreateScene(state);
  g_Proc = next;
  SheetBatch sheets;
  if (next != nullptr) next->Init();
}

void CLoadManager::PickTip() {
  m_TipIndex = static_cast<int>(lrand48() % kTipCount);
}

void CLoadManager::SetStatusText(const char* text) {
  CopyTextCut(m_StatusText, sizeof m_StatusText - 1, text);
}

void FormatLoadStatus(char (&out)[kLoadStatusSize], const char* text, int n) {
  char work[kStatusWorkSize];
  std::snprintf(work, sizeof work, "%s (%d/10)", text != nullptr ? text : "", n);
  CopyTextCut(out, kLoadStatusSize - 1, work);
}

void CLoadManager::LoadIntro() {
  // Only this step ever runs: the title is requested before the first frame, so the loading
  // scene is replaced at the end of the frame that ran it.
  if (m_Step != 0) return;
  PickTip();
  g_Grp->LoadSprite(3, "intro/1");
  g_Grp->LoadSprite(4, "intro/5");
}

void CLoadManager::DrawTitleScreen() {
  g_Grp->FillRect(0, 0, engine::kDesignWidth, engine::kDesignHeight, 13, 39, 54, 255);
  g_Grp->SpriteBlt(kTitleSheet, 0, 400, 240);
  char version[32];
  std::snprintf(version, sizeof version, "VER 1.0.%d", kBuildNumber);
  g_Font->DrawText(version, 791, 31, kAlignRight, 0, 0, 0, 255);
  g_Font->DrawText(version, 790, 30, kAlignRight, 255, 255, 255, 255);
  g_Font->SetConvertUTF8(false);
  g_Font->DrawText(m_StatusText, 401, 411, kAlignCentre, 0, 0, 0, 255);
  g_Font->DrawText(m_StatusText, 400, 410, kAlignCentre, 235, 255, 255, 255);
  if (m_Step <= kLastQuickStep) {
    DrawLoadingIndicator(kIndicatorY, g_ProcTimer % kLoadingPieces);
    return;
  }
  DrawLoadingIndicator(kIndicatorY, (g_ProcTimer % (kLoadingPieces * 3)) / 3);
  if (g_ProcTimer % kBlinkPeriod < kBlinkOnFrames) {
    const char* line = g_Font->GetString(kServerLineText);
    g_Font->DrawText(line, 401, 411, kAlignCentre, 0, 0, 0, 255);
    g_Font->DrawText(line, 400, 410, kAlignCentre, 235, 255, 255, 255);
  }
}

void CLoadManager::DrawLoadingScreen() {
  g_Grp->FillRect(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, 255);
  for (int f = 0; f < kLoadingBaseFrames; ++f) g_Grp->SpriteBlt(kLoadingPictureSheet, f, 400, 200);
  // Phases 0 to 4 draw a pair of frames from 5 on, phase 5 frame 15 alone.
  const int phase = m_Step % kLoadingPhases;
  const int first = kLoadingBaseFrames + 2 * phase;
  g_Grp->SpriteBlt(kLoadingPictureSheet, first, 400, 200);
  if (phase < kLoadingPhases - 1) g_Grp->SpriteBlt(kLoadingPictureSheet, first + 1, 400, 200);
  g_Font->DrawText("TIP", 400, 300, kAlignCentre, 255, 255, 255, 255);
  g_Font->SetSize(kTipTextSize);
  g_Font->DrawText(g_Font->GetString(strTip[m_TipIndex]), 400, 340, kAlignCentre, 255, 255, 255, 255);
}
