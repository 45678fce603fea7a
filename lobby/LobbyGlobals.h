// The globals the lobby owns or mainly drives (its popups' flags, the co-op and battle-item
// choices, the new hero, the attendance and the first-visit marks) and the one reset of them.
#pragma once

#include <cstdint>

#include "net/ArenaGlobals.h"
#include "net/SocialGlobals.h"

namespace engine {
class Sprite;
}

inline constexpr int kLobbyNameSize = 100;
inline constexpr int kNoticeSize = 64;

// 1 while today's attendance is still to be shown.
extern int g_Attend;
// The friends chosen for a co-op start (their list index, -1 none) and how many.
extern int g_CoWorkFriend[4];
// The friend list's entries: their cool-downs and used markers (g_FriendTime, g_FriendImgae) and
// their count g_FriendCnt are filled by the friend answers (net/SocialGlobals.h).
inline constexpr int kLobbyFriendCount = proto::kBuddyMax;
// The icons of the battle items chosen for the next start ("icon/%d"), null none.
extern engine::Sprite* g_Buffimg[4];
// Offer to befriend the last arena opponent, whose name the arena leaves in g_strOppName.
extern uint8_t g_RegistFriend;
// The player's nickname as the game shows it.
extern char g_strNickName[kLobbyNameSize];
// The server's notice; the int at offset 12 is 1 on the first login of a new day.
extern uint8_t g_NotiMessage[kNoticeSize];
inline constexpr int kNoticeNewDayOffset = 12;
// 1 asks the cloud upload to start (the cloud transfer serves it).
extern int g_UploadDataState;
// The kind of the rewarded video being played: 8 diamonds, 3 gold, -1 none.
extern int g_AdType;
inline constexpr int kAdNone = -1;
inline constexpr int kAdJewel = 8;
inline constexpr int kAdGold = 3;

// Back to the start values (tests and replays); the sprites are not owned here and are dropped.
void ResetLobbyGlobals();
