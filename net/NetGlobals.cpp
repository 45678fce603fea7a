// The network code's account number, error box, connection timing, account texts, message ring, mail table
// and friend selection.
#include "net/NetGlobals.h"

#include <cstring>
#include <initializer_list>

// Holds the storage behind the network state that requests read while they build a body and that
// answers fill in. Everything has a fixed size and starts as zero, which is also the empty state:
// no text, no mail, no connection attempt.
uint8_t g_DeviceID[kDeviceIdSize] = {};
uint8_t g_UserID[kUserIdSize] = {};
CQuestBox* g_NetWorkBox = nullptr;
uint32_t tryconnectTime = 0;
int codeConnect = 0;
char g_MesBuff[kMesSlotCount][kMesSlotSize] = {};
int g_MesSlotCnt = 0;
uint8_t g_MailData[kMailRecordCount][kMailRecordSize] = {};
int g_NormalMailCnt = 0;
int g_SPMailCnt = 0;
int g_MailNew = 0;
int32_t g_FriendSelect[kFriendSelectCount] = {};
int64_t g_AliveTimer = 0;

char g_RegistID[kInputTextSize] = {};
char g_RegistPassword[kInputTextSize] = {};
char g_LoginID[kInputTextSize] = {};
char g_LoginPass[kInputTextSize] = {};
char g_strInputID[kInputTextSize] = {};
char g_strInputPass[kInputTextSize] = {};
char g_strInputEmail[kInputTextSize] = {};
char g_strInputPhone[kInputTextSize] = {};
char g_TmpNickName[kInputTextSize] = {};

// Puts the buffers, counts and timers it names back to their zero start state, so both halves of
// the mail table are emptied together with their counts.
void ResetNetGlobals() {
  std::memset(g_DeviceID, 0, sizeof g_DeviceID);
  std::memset(g_UserID, 0, sizeof g_UserID);
  tryconnectTime = 0;
  codeConnect = 0;
  std::memset(g_MesBuff, 0, sizeof g_MesBuff);
  g_MesSlotCnt = 0;
  std::memset(g_MailData, 0, sizeof g_MailData);
  g_NormalMailCnt = g_SPMailCnt = g_MailNew = 0;
  std::memset(g_FriendSelect, 0, sizeof g_FriendSelect);
  g_AliveTimer = 0;
  // The list holds plain pointers, so sizeof would give a pointer's size; each text added here
  // must be kInputTextSize bytes long.
  for (char* text : {g_RegistID, g_RegistPassword, g_LoginID, g_LoginPass, g_strInputID, g_strInputPass,
                     g_strInputEmail, g_strInputPhone, g_TmpNickName})
    std::memset(text, 0, kInputTextSize);
}
