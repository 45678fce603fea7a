// The small progress files: raw little-endian 32-bit numbers, each file read whole into a
// bounded buffer and checked against its size before a number of it is used.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the numbers as the file `name` (atomically); true when written.
bool WriteRawInts(const char* name, const int32_t* values, int count);

enum class RawReadResult { kOk, kMissing, kBad, kError };
// Reads at most `capacity` numbers; *count is how many whole numbers the file holds. A file
// longer than the capacity, or with a cut number, is bad (and kept as "name.bad").
RawReadResult ReadRawInts(const char* name, int32_t* values, int capacity, int* count);

// What is wrong with the `count` numbers of a stage file (null: nothing); `missions` is the
// world's mission count, which bounds the file's.
const char* CheckStageNumbers(const int32_t* values, int count, int missions);
// What is wrong with the bytes of one of the small files by its name (null: nothing; an unknown
// name is not one of them and gives "not a save file").
const char* CheckRawFileBytes(const char* name, const uint8_t* bytes, size_t size);

// The most field missions a stage file holds.
inline constexpr int kStageFileMissionsMax = 1024;
inline constexpr int kStageFileHeader = 7;
