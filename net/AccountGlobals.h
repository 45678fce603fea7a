// The account values that only the game server's messages fill and send: the arena standing,
// the entry tickets, attendance, friendship points and the arena's copy of the battle SP. They
// are defined here because the network code is the lowest folder that reads them.
#pragma once

#include <cstdint>

extern int g_EnterPoint;        // arena entry tickets
extern int g_UserGrade;         // arena grade
extern int g_MyGameScore;       // arena score
extern int g_ArenaContinueWin;  // current arena win streak
extern int g_PlayArenaCnt;      // arena matches played
extern int g_AttendDay;         // attendance day index, 0-based
extern int g_BuddyPoint;        // friendship points
// The battle SP kept aside while an arena match runs; the user-info update sends it as MP.
extern int g_RememberSP;
// 1 while the title screen shows that the typed account name is invalid.
extern uint8_t g_invalidID;
// 1 while the player must choose a nickname.
extern int g_NickNameMode;
// 1 while the gift-code box is shown.
extern int g_InputGiftCode;

// Back to the start values (tests and replays).
void ResetAccountGlobals();
