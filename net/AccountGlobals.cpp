// The arena standing, tickets, attendance, friendship points and the account-name mark.
#include "net/AccountGlobals.h"

int g_EnterPoint = 0;
int g_UserGrade = 0;
int g_MyGameScore = 0;
int g_ArenaContinueWin = 0;
int g_PlayArenaCnt = 0;
int g_AttendDay = 0;
int g_BuddyPoint = 0;
int g_RememberSP = 0;
uint8_t g_invalidID = 0;
int g_NickNameMode = 0;
int g_InputGiftCode = 0;

void ResetAccountGlobals() {
  g_EnterPoint = g_UserGrade = g_MyGameScore = g_ArenaContinueWin = g_PlayArenaCnt = 0;
  g_AttendDay = g_BuddyPoint = g_RememberSP = 0;
  g_invalidID = 0;
  g_NickNameMode = 0;
  g_InputGiftCode = 0;
}
