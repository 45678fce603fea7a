// The story field scene: the party walks a field map, talks, picks up items and meets monsters.
// The game container runs it while the play mode is the field.
#pragma once

#include "data/IProcess.h"

class CGameFieldMode : public IProcess {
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
