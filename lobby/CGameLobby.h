// The lobby scene with all its screens; the loading scene builds it as scene 2.
#pragma once

#include "data/IProcess.h"

class CGameLobby : public IProcess {
 public:
  void Draw() override {}
  void Process() override {}
  void Init() override {}
  void Free() override {}
  void TouchIn(int, int) override {}
  void TouchOut(int, int) override {}
  void TouchMove(int, int) override {}
  int SendMess(int, int, int, int) override { return 0; }
};

// 1 until the lobby has been shown once.
extern unsigned char g_FirstLobby;
