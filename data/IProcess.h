// The scene interface: every scene (title, lobby, game container, field, battle, loading) is one
// of these. It sits in data/ because scenes and scene handlers live in every folder above it.
#pragma once

class IProcess {
 public:
  virtual ~IProcess() = default;
  // The slot order of these operations is the scene table's; keep it.
  virtual void Draw() = 0;
  virtual void Process() = 0;
  virtual void Init() = 0;
  virtual void Free() = 0;
  virtual void TouchIn(int x, int y) = 0;
  virtual void TouchOut(int x, int y) = 0;
  virtual void TouchMove(int x, int y) = 0;
  // The meaning of type and the arguments is the scene's own; the frame loop ignores the result.
  virtual int SendMess(int type, int a, int b, int c) = 0;
};
