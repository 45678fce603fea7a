// What the arena messages reach in the folders above the network code: the battle items chosen
// for the match, the hero a first-arena reward gives, the "faget" mark of that reward, and the
// start of the battle scene. The frame installs the table at start-up; tests point it at their own.
#pragma once

#include <string>
#include <vector>

inline constexpr int kNetArenaItems = 3;

struct NetArenaLinks {
  int* itemSelect = nullptr;  // kNetArenaItems entries, 1 = that battle item is chosen
  int* getHeroIdx = nullptr;  // the hero just obtained (the lobby shows it), -1 none
  // True once the first-arena reward was given on this device ("faget" exists).
  bool (*firstArenaDone)() = nullptr;
  // Writes "faget".
  void (*markFirstArena)() = nullptr;
  // The match has started: the battle scene is asked for.
  void (*startBattle)() = nullptr;
};

void SetNetArenaLinks(const NetArenaLinks& links);
const NetArenaLinks& GetNetArenaLinks();
// "NetArenaLinks.<field>" for each missing entry, for the start-up check.
void AppendMissingNetArenaLinks(std::vector<std::string>* out);
