// Whole-file writes that never leave a cut file, bounded whole-file reads, and the keeping of a
// damaged file beside its name, for every file of the writable folder the game saves.
#pragma once

#include <cstddef>

// The longest path of a save file, its ".tmp" or ".bad" ending included.
inline constexpr size_t kSavePathMax = 4096;
// A save file's path, built in place so that a frame that saves allocates nothing.
struct SavePathBuf {
  char text[kSavePathMax] = {};
};

// The path of a save file in the writable folder, with `suffix` appended. Names come from data
// (map names) too, so a name holding '/' or starting with '.', or a path too long, gives false
// and a log line.
bool SavePath(const char* name, const char* suffix, SavePathBuf* out);

// Writes the bytes to a temporary file beside `name`, syncs it, renames it over `name` and syncs
// the folder: afterwards the file holds either its old or its new bytes, whatever happens. On any
// failure the old file stays as it was, the temporary is removed and false is returned.
bool WriteSaveFile(const char* name, const void* data, size_t size);
// The same with the file's permission bits (a key file is readable by its owner only).
bool WriteSaveFile(const char* name, const void* data, size_t size, unsigned mode);

// The same for a path already checked, without logging, so the writer thread can use it: the
// step that failed and its errno.
struct SaveCommitError {
  const char* stage = "";
  int error = 0;
};
bool CommitSaveFile(const char* path, const void* data, size_t size, unsigned mode, SaveCommitError* error);

enum class SaveReadResult { kOk, kMissing, kTooLarge, kError };
// Reads the whole file into `buffer` (at most `capacity` bytes, a larger file reads as kTooLarge)
// and NUL-terminates it when there is room.
SaveReadResult ReadSaveFile(const char* name, char* buffer, size_t capacity, size_t* size);

bool SaveFileExists(const char* name);
// Removes the file; true when it is gone afterwards.
bool RemoveSaveFile(const char* name);
// Moves a file that failed to load to "name.bad", out of the way of the next save, so that what
// it held can still be looked at; logs one line.
void KeepBadSaveFile(const char* name, const char* reason);
