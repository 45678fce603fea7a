// The utility singleton's globals and the pause switch of the frame loop.
#include "data/CUtil.h"

#include "data/DataGlobals.h"

CUtil* g_Util = nullptr;
unsigned char g_bPause = 0;

namespace {

// Tells the game container (and through it the field or the battle) that the game is paused.
constexpr int kPauseMessage = 35;

}  // namespace

void CUtil::SetPause() {
  if (g_ProcState == kSceneGame && g_PlayWorldIndex != kNoWorld) SendSceneMess(kPauseMessage, 0, 0, 0);
  g_bPause = 1;
}

void CUtil::SetResume() {
  g_bPause = 0;
}
