// The frame and play globals the data rules read, the field save request, the scene message
// seam and the reset of every global of this folder.
#include "data/DataGlobals.h"

#include <cstdlib>

#include "data/CEncryption.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/ListData.h"

int g_ProcTimer = 0;
int g_ProcState = 0;
int g_PlayMode = 0;
int g_PlayWorldIndex = 0;
unsigned char g_bSaveInven = 0;

namespace {}  // namespace

void CheckFieldSave() {
  if (g_ProcState == kSceneGame && g_PlayMode == kPlayField) g_bSaveInven = 1;
}

void ResetDataGlobals() {
  g_ProcTimer = 0;
  g_ProcState = 0;
  g_PlayMode = 0;
  g_PlayWorldIndex = 0;
  g_bSaveInven = 0;

  g_Korean = 1;
  g_bPause = 0;
  CUtil::ParseListFree(&g_UnitName);
  CUtil::ParseListFree(&g_ItemName);
  g_UnitName.count = 0;
  g_ItemName.count = 0;
  g_GOLD = {};
  g_Jewel = {};

  delete g_Util;
  g_Util = nullptr;
  delete g_Enc;
  g_Enc = nullptr;

  // seed48 with a zero state also restores the default multiplier and addend: exactly the
  // generator of a process that never seeded it.
  unsigned short neverSeeded[3] = {0, 0, 0};
  seed48(neverSeeded);
}
