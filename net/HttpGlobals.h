// The sign-in texts the host hands over (the game-services account and the social login), and the
// time text of the last cloud upload that the network box shows. All are NUL-terminated 100-byte
// texts; the host's texts are cut to 99 bytes.
#pragma once

#include <cstddef>

#include "net/NetGlobals.h"

extern char g_GoogleId[kInputTextSize];  // the "Account" of the HTTP service's requests
extern char g_GoogleNick[kInputTextSize];
extern char g_RegistNick[kInputTextSize];
extern char g_RegistEmail[kInputTextSize];  // never written to a log
extern char g_strUploadInfo[kInputTextSize];

// Copies host bytes into a zeroed text of kInputTextSize, at most 99 of them.
void CopyHostText(char* out, const char* bytes, size_t size);
// Clears every text above (tests).
void ResetHttpGlobals();
