// The lobby's globals and their reset.
#include "lobby/LobbyGlobals.h"

#include <cstring>

#include "lobby/CGameLobby.h"

// Holds the lobby's shared state with its start values; ResetLobbyGlobals repeats those values by
// hand, so a changed initialiser must be changed there too.
unsigned char g_FirstLobby = 1;
int g_Attend = 0;
int g_CoWorkFriend[4] = {-1, -1, -1, -1};
engine::Sprite* g_Buffimg[4] = {};
uint8_t g_RegistFriend = 0;
char g_strNickName[kLobbyNameSize] = {};
uint8_t g_NotiMessage[kNoticeSize] = {};
int g_AdType = kAdNone;

void ResetLobbyGlobals() {
  g_FirstLobby = 1;
  g_Attend = 0;
  for (int& f : g_CoWorkFriend) f = -1;
  for (engine::Sprite*& s : g_Buffimg) s = nullptr;
  g_RegistFriend = 0;
  // This name and g_UploadDataState below are reset here although they are defined elsewhere.
  std::memset(g_strOppName, 0, sizeof g_strOppName);
  std::memset(g_strNickName, 0, sizeof g_strNickName);
  std::memset(g_NotiMessage, 0, sizeof g_NotiMessage);
  g_UploadDataState = 0;
  g_AdType = kAdNone;
}
