// The event script interpreter of the field (g_Script). This is the part the game loading calls:
// loading a map's script by file name and releasing it.
#pragma once

class CScriptManager {
 public:
  // Frees the old script and reads the file (a package path). Returns 1 when it was read.
  int Load(const char* file);
  void Free();
};

extern CScriptManager* g_Script;
