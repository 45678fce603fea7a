// The script interpreter's load and release as the game loading calls them. Script files are not
// read yet: a load leaves no script running, which is what a missing script file gives.
#include "field/CScriptManager.h"

#include "engine/Log.h"

CScriptManager* g_Script = nullptr;

int CScriptManager::Load(const char* file) {
  engine::Log("script %s: event scripts are not read yet, none runs", file != nullptr ? file : "(none)");
  return 0;
}

void CScriptManager::Free() {}
