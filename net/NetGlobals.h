// The account texts, device id, message ring, mail table and friend selection that the requests
// of the game server read and fill. The start-up, the edit box and the title load write them too;
// they are defined here because the network code is the lowest that reads them.
#pragma once

#include <cstdint>

class CQuestBox;

// Names and inputs are NUL-terminated texts of this many bytes.
inline constexpr int kInputTextSize = 100;
inline constexpr int kDeviceIdSize = 8;
// The ticker ring: 20 messages of 200 characters.
inline constexpr int kMesSlotCount = 20;
inline constexpr int kMesSlotSize = 200;
// The mail table: 100 mail records then 100 SP-box records of 416 bytes.
inline constexpr int kMailRecordSize = 416;
inline constexpr int kMailRecordCount = 200;
// Per friend: 0 free, 1 selected, 2 used.
inline constexpr int kFriendSelectCount = 100;

extern uint8_t g_DeviceID[kDeviceIdSize];
// The player's account number from the server (two 32-bit words); all zero until known.
inline constexpr int kUserIdSize = 8;
extern uint8_t g_UserID[kUserIdSize];
// The network error box, or none; while present it is drawn over the scene and takes touches.
extern CQuestBox* g_NetWorkBox;
// Start of the current connection attempt or of the silence since the last packet (0: none).
extern uint32_t tryconnectTime;
// The reconnect request's step: 0 none, 1 connecting, 2 connected.
extern int codeConnect;
extern char g_MesBuff[kMesSlotCount][kMesSlotSize];
// The ticker ring's next slot.
extern int g_MesSlotCnt;
extern uint8_t g_MailData[kMailRecordCount][kMailRecordSize];
// The mail box fills records 0..99 and the SP box records 100..199 of g_MailData.
inline constexpr int kSpMailFirst = 100;
extern int g_NormalMailCnt;
extern int g_SPMailCnt;
// 1 when a gift arrived that the player has not looked at.
extern int g_MailNew;
extern int32_t g_FriendSelect[kFriendSelectCount];
// Millisecond time of the last keep-alive.
extern int64_t g_AliveTimer;

// Account texts: the social login's, the remembered login, and the form fields being typed.
extern char g_RegistID[kInputTextSize];
extern char g_RegistPassword[kInputTextSize];
extern char g_LoginID[kInputTextSize];
extern char g_LoginPass[kInputTextSize];
extern char g_strInputID[kInputTextSize];
extern char g_strInputPass[kInputTextSize];
extern char g_strInputEmail[kInputTextSize];  // also takes the gift code
extern char g_strInputPhone[kInputTextSize];
// The edit box's current text.
extern char g_TmpNickName[kInputTextSize];

// Clears every global above (tests).
void ResetNetGlobals();
