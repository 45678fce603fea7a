// The script switches read by other parts of the game.
#include "field/ScriptGlobals.h"

int g_SetTitle = 0;
int g_CheckButtonID = -1;
int g_CheckButtonSwitch = -1;
int g_TouchStop = 0;
int g_ShopScriptScroll = 0;

void ResetScriptGlobals() {
  g_SetTitle = 0;
  g_CheckButtonID = g_CheckButtonSwitch = -1;
  g_TouchStop = 0;
  g_ShopScriptScroll = 0;
}
