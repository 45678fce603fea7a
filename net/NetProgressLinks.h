// Where the progress that the account messages read and replace lives, for the state that the
// folders above the network code own (story chapters and clear marks, the event and raid dates
// and countdowns, the nickname, the notice and the end flags). The frame installs the table at
// start-up; tests point it at their own arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/CUtil.h"

inline constexpr int kNetStoryChapters = 4;
inline constexpr int kNetStageClears = 375;
inline constexpr int kNetDungeonClears = 75;
inline constexpr int kNetRaidCount = 4;
inline constexpr int kNetEventCount = 4;
inline constexpr int kNetEventEntries = 4;

struct NetProgressLinks {
  int* storyModeOpen = nullptr;         // kNetStoryChapters
  int* storyModeUse = nullptr;          // kNetStoryChapters
  uint8_t* dugeonClear = nullptr;       // kNetStageClears
  uint8_t* dugeonTitleClear = nullptr;  // kNetDungeonClears
  _TIMERDATA* raidTimeData = nullptr;   // kNetRaidCount
  _TIMERDATA* eventTimeData = nullptr;  // kNetEventCount x kNetEventEntries
  int64_t* raidTimer = nullptr;         // kNetRaidCount
  int64_t* eventTimer = nullptr;        // kNetEventCount x kNetEventEntries
  char* nickName = nullptr;             // nickNameSize bytes, kept terminated
  size_t nickNameSize = 0;
  uint8_t* notiMessage = nullptr;  // notiMessageSize bytes
  size_t notiMessageSize = 0;
  int* reStart = nullptr;       // 1: a newer version must be installed
  uint8_t* exitGame = nullptr;  // 1: the frame loop ends the game
  // Called once a nickname was registered, for what the screens above do then (close the text
  // field, start the tutorial); none: nothing more happens.
  void (*nickRegistered)() = nullptr;
  int64_t* spChargeTimer = nullptr;  // milliseconds until the next SP point
};

void SetNetProgressLinks(const NetProgressLinks& links);
const NetProgressLinks& GetNetProgressLinks();
// "NetProgressLinks.<field>" for each missing entry, for the start-up check.
void AppendMissingNetProgressLinks(std::vector<std::string>* out);
