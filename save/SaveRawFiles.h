// The small progress files: raw little-endian 32-bit numbers, each file read whole into a
// bounded buffer and checked against its size before a number of it is used.
#pragma once

#include <cstdint>

// Writes the numbers as the file `name` (atomically); true when written.
bool WriteRawInts(const char* name, const int32_t* values, int count);

enum class RawReadResult { kOk, kMissing, kBad, kError };
// Reads at most `capacity` numbers; *count is how many whole numbers the file holds. A file
// longer than the capacity, or with a cut number, is bad (and kept as "name.bad").
RawReadResult ReadRawInts(const char* name, int32_t* values, int capacity, int* count);

// The most field missions a stage file holds.
inline constexpr int kStageFileMissionsMax = 1024;
inline constexpr int kStageFileHeader = 7;
