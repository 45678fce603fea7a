// The layouts of the semicolon progress files: how each is built from the game's state, checked
// and applied, and what a missing file gives. Files 10 and 11 (timers, day) are in SaveTimeInfo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "save/SaveEntries.h"

class CFileManager;
struct _LOBBYMISSION;

// The mission tables the mission file keeps, in its order: the daily missions, the relay missions
// and the achievements (the event mission is not kept).
inline constexpr int kSavedMissionTables = 3;
_LOBBYMISSION* GetSavedMissionTable(int t, int* count);

// The number of entries file `file` holds; 0 for the files without a text of their own.
int GetSaveLayoutEntries(int file);

// Builds the text of the file into `buffer`; its length, or -1 (logged) when the state it is
// built from does not exist or the text does not fit. Nothing is written for -1.
int BuildSaveText(int file, const CFileManager& manager, char* buffer, size_t capacity);

// Null when the entries may be applied, else what is wrong with them. Checks everything a file
// must hold before any of it reaches the game: the count of entries and every index field.
const char* CheckSaveEntries(int file, const SaveEntries& entries);
// Puts checked entries into the game's state.
void ApplySaveEntries(int file, const SaveEntries& entries, CFileManager* manager);
// What a missing (or damaged) file gives.
void ApplySaveDefaults(int file, CFileManager* manager);

// The timer and day files.
int BuildTimeInfoText(char* buffer, size_t capacity);
const char* CheckTimeInfoEntries(const SaveEntries& entries);
void ApplyTimeInfoEntries(const SaveEntries& entries);

// Whether a value read from a save lies in low..high, both included.
inline bool InRange(int64_t v, int64_t low, int64_t high) {
  return v >= low && v <= high;
}
