// The frame loop's globals: the current scene and the pending switch, the start-black phase, the
// network box, the tracked finger, the exit flags and the scene numbers.
#pragma once

#include <cstdint>

#include "data/DataGlobals.h"
#include "net/NetGlobals.h"

class IProcess;

// No scene switch pending (the scene numbers, SceneId, are data's: g_ProcState lives there).
inline constexpr int kNoNextState = -1;

// Messages the frame loop sends to the current scene.
inline constexpr int kMessMatchCancelled = 16;  // (0, 0, 0): the player left the arena match wait
inline constexpr int kMessEditDone = 25;        // (1 text / 0 empty, g_InputPos, 0)
inline constexpr int kMessCountdownDone = 26;   // (2, event, entry) or (1, raid, 0)
inline constexpr int kCountdownEvent = 2;
inline constexpr int kCountdownRaid = 1;
inline constexpr int kNoTouch = -1;
// g_ReStart: 1 a newer version exists, 2 end the application at the end of the frame.
inline constexpr int kReStartExit = 2;
// g_ProcTimer counts frames up to this and starts again at 0.
inline constexpr int kProcTimerMax = 65535;

extern IProcess* g_Proc;
extern int NextState;
extern uint8_t g_StartBlack;
extern int OldID;
// Millisecond time (CUtil::_TimeGetTime) of the last timer tick.
extern int g_TickTime;
extern uint8_t g_ExitGame;
extern int g_ReStart;
extern uint8_t g_NetClose;

// Asks for scene `next`; the switch happens at the end of the current frame. Returns `next`.
int SetProcess(int next);
// Sends a message to the current scene, if there is one; 0 otherwise.
int SendProcMess(int type, int a, int b, int c);
