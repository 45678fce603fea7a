// The frame loop's globals and the scene request.
#include "frame/FrameGlobals.h"

#include "data/IProcess.h"

IProcess* g_Proc = nullptr;
// Starts at 0, not kNoNextState, so a switch counts as pending before the first SetProcess call.
int NextState = 0;
uint8_t g_StartBlack = 1;
int OldID = kNoTouch;
int g_TickTime = 0;
uint8_t g_ExitGame = 0;
int g_ReStart = 0;
uint8_t g_NetClose = 0;

int SetProcess(int next) {
  // A second request overwrites the first.
  NextState = next;
  return next;
}

int SendProcMess(int type, int a, int b, int c) {
  return g_Proc != nullptr ? g_Proc->SendMess(type, a, b, c) : 0;
}
