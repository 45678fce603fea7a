// Points the account messages at the progress state the save, lobby and frame folders own.
#include "frame/FrameGlobals.h"
#include "frame/FrameTimers.h"
#include "frame/GameHooks.h"
#include "lobby/LobbyGlobals.h"
#include "net/NetProgressLinks.h"
#include "save/SaveState.h"

// The tables are passed as bare pointers without lengths, so their sizes are compared here and a
// mismatch stops the build.
static_assert(kStoryChapterCount == kNetStoryChapters && kDungeonClearSize == kNetStageClears &&
              kDungeonTitleClearSize == kNetDungeonClears && kRaidCount == kNetRaidCount &&
              kEventCount == kNetEventCount && kEventEntryCount == kNetEventEntries);

void InstallNetProgressLinks() {
  NetProgressLinks l;
  // These point at the live globals, so a value written through them is what the timer tick and
  // the lobby read next.
  l.storyModeOpen = g_StoryModeOpen;
  l.storyModeUse = g_StoryModeUse;
  l.dugeonClear = g_DugeonClear;
  l.dugeonTitleClear = g_DugeonTitleClear;
  l.raidTimeData = g_RaidTimeData;
  // Passed flat: entry [e][n] lies at e * kEventEntryCount + n, so with four entries [1][2] is 6.
  l.eventTimeData = &g_EventTimeData[0][0];
  l.raidTimer = g_RaidTimer;
  l.eventTimer = &g_EventTimer[0][0];
  l.nickName = g_strNickName;
  l.nickNameSize = sizeof g_strNickName;
  l.notiMessage = g_NotiMessage;
  l.notiMessageSize = sizeof g_NotiMessage;
  l.reStart = &g_ReStart;
  l.exitGame = &g_ExitGame;
  l.spChargeTimer = &g_SpChargeTimer;
  l.nickRegistered = &NickRegistered;
  SetNetProgressLinks(l);
}
