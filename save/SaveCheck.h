// The check of a save folder for players and for tests: every save file read with the game's own
// loaders, one line per file ("ok", "missing" or "bad: reason") and a summary line.
#pragma once

#include <string>
#include <vector>

struct SaveCheckResult {
  std::vector<std::string> lines;  // "name: ok", "name: missing", "name: bad: reason", then the summary
  int ok = 0;
  int missing = 0;
  int bad = 0;
};

// Reads the files of `dir` without changing any of them (a damaged file is not moved aside).
// The folder becomes the writable folder. False when it is not a folder (with the reason).
bool CheckSaveFolder(const std::string& dir, SaveCheckResult* result, std::string* error);
