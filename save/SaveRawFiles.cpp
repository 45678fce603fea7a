// The small progress files written and read directly: the field position and missions of a
// world, story progress, the mask event, map script numbers, options and first-time flags.
#include "save/SaveRawFiles.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/CMissionCtrl.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "net/NetGlobals.h"
#include "render/Sound.h"
#include "save/CFileManager.h"
#include "save/SaveCredential.h"
#include "save/SaveFileIo.h"
#include "save/SaveState.h"

namespace {

// Moves small sets of 32-bit numbers between the game's globals and named save files. The save
// methods collect globals into an int array and pass it to WriteRawInts, which encodes it into one
// shared byte buffer. The load methods go through ReadRawInts, the fixed-size files by way of
// ReadExactly, and each decides what a missing or bad file means. A stage file varies in length:
// seven header numbers, the last of them the mission count, then three per mission. Both static
// buffers are reused between calls, so their contents must be consumed before the next read or
// write.
constexpr int kRawBytesMax = (kStageFileHeader + 3 * kStageFileMissionsMax) * 4;
constexpr int kNameBytes = 40;

// The byte buffer of the raw file being written or read; the frame thread is the only user.
uint8_t g_RawBytes[kRawBytesMax + 1];
// Decoded numbers of a stage file. SaveStage, LoadStage and CheckRawFileBytes share the array, so
// checking a stage file's bytes overwrites what a load left here.
int32_t g_RawInts[kStageFileHeader + 3 * kStageFileMissionsMax];

void PutLe(uint8_t* out, int32_t v) {
  // The shifts work on the unsigned value, so negative numbers keep their bit pattern: 258 becomes
  // 02 01 00 00 and -1 becomes FF FF FF FF.
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetLe(const uint8_t* in) {
  // Assembled unsigned because the top byte may reach the sign bit; FE FF FF FF comes back as -2.
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// "stage%d" and the like: the world's file number is its index + 1.
void WorldFileName(char* out, size_t size, const char* format, int number) {
  std::snprintf(out, size, format, number);
}

// Reads a file of exactly `count` numbers into `values`; false (with the missing result left to
// the caller) when it is missing or bad.
bool ReadExactly(const char* name, int32_t* values, int count) {
  int got = 0;
  const RawReadResult r = ReadRawInts(name, values, count, &got);
  if (r != RawReadResult::kOk) return false;
  // Only a short file is left to catch: the capacity passed was `count`, so a longer one has
  // already come back as bad.
  if (got < count) {
    KeepBadSaveFile(name, "too short");
    return false;
  }
  return true;
}

}  // namespace

// Returns the first reason found. The length test comes first because the mission count and the
// cell are read from the header.
const char* CheckStageNumbers(const int32_t* v, int count, int missions) {
  // The mission count must fit both the file and the world's missions.
  if (count < kStageFileHeader) return "too short";
  const int n = v[6];
  // Two missions need exactly 7 + 3 x 2 = 13 numbers. The count is bounded before it is
  // multiplied, so a wild value cannot overflow the product.
  if (n < 0 || n > missions || n > kStageFileMissionsMax || count != kStageFileHeader + 3 * n)
    return "mission count out of range";
  if (v[0] < 0 || v[0] >= kWorldCols || v[1] < 0 || v[1] >= kWorldRows) return "world cell out of range";
  return nullptr;
}

// Judges a file by its name and bytes alone, without touching the disk or the game's progress.
const char* CheckRawFileBytes(const char* name, const uint8_t* bytes, size_t size) {
  const std::string_view n(name);
  auto startsWith = [&n](std::string_view p) { return n.substr(0, p.size()) == p; };
  if (n == "login") {
    // The name field alone is enough; whatever follows it may be at most the largest protected
    // credential.
    if (size < kInputTextSize) return "too short";
    return size > kInputTextSize + kProtectedCredentialMax ? "too long" : nullptr;
  }
  size_t ints = 0;
  // The "stageprogress" names also begin with "stage", so they have to be matched before the stage
  // branch, which would call their single number too short.
  if (n == "option") {
    ints = kGameOptionCount;
  } else if (n == "firststory" || n == "faget" || n == "smscnt" || startsWith("stageprogress") ||
             startsWith("maskinfo") ||
             (startsWith("map_thema") && n.size() > 4 && n.substr(n.size() - 4) == ".sif")) {
    ints = 1;
  } else if (startsWith("stage")) {
    if (size % 4 != 0) return "cut number";
    const int count = static_cast<int>(size / 4);
    // Must stay ahead of the decoding loop, as it keeps the loop inside g_RawInts.
    if (count > kStageFileHeader + 3 * kStageFileMissionsMax) return "too long";
    for (int i = 0; i < count; ++i) g_RawInts[i] = GetLe(bytes + 4 * i);
    // No particular world is known here, so the format's own limit of 1024 takes the place of the
    // world's mission count.
    return CheckStageNumbers(g_RawInts, count, kStageFileMissionsMax);
  } else {
    return "not a save file";
  }
  if (size < ints * 4) return "too short";
  return size > ints * 4 ? "too long" : nullptr;
}

bool WriteRawInts(const char* name, const int32_t* values, int count) {
  // The largest file is 7 + 3 x 1024 = 3079 numbers, or 12316 bytes. A refused count leaves the
  // shared buffer and the disk untouched.
  if (count < 0 || count * 4 > kRawBytesMax) return false;
  for (int i = 0; i < count; ++i) PutLe(g_RawBytes + 4 * i, values[i]);
  return WriteSaveFile(name, g_RawBytes, static_cast<size_t>(count) * 4);
}

RawReadResult ReadRawInts(const char* name, int32_t* values, int capacity, int* count) {
  *count = 0;
  // On this and every other failure *count stays 0 and `values` is not written.
  if (capacity < 0 || capacity * 4 > kRawBytesMax) return RawReadResult::kError;
  size_t size = 0;
  const SaveReadResult r =
      ReadSaveFile(name, reinterpret_cast<char*>(g_RawBytes), static_cast<size_t>(capacity) * 4, &size);
  if (r == SaveReadResult::kMissing) return RawReadResult::kMissing;
  if (r == SaveReadResult::kError) return RawReadResult::kError;
  // Only a file of the wrong length is set aside; one that could not be read stays where it is.
  if (r == SaveReadResult::kTooLarge || size % 4 != 0) {
    KeepBadSaveFile(name, r == SaveReadResult::kTooLarge ? "too long" : "cut number");
    return RawReadResult::kBad;
  }
  *count = static_cast<int>(size / 4);
  for (int i = 0; i < *count; ++i) values[i] = GetLe(g_RawBytes + 4 * i);
  return RawReadResult::kOk;
}

// Gathers the world cell, the load position, the scroll and the active missions into one
// variable-length record.
int CFileManager::SaveStage() {
  char name[kNameBytes];
  WorldFileName(name, sizeof name, "stage%d", g_PlayWorldIndex + 1);
  int32_t* v = g_RawInts;
  v[0] = g_WorldmapInfo != nullptr ? g_WorldmapInfo->m_CurCol : 0;
  v[1] = g_WorldmapInfo != nullptr ? g_WorldmapInfo->m_CurRow : 0;
  v[2] = g_LoadX;
  v[3] = g_LoadY;
  v[4] = g_LoadScrollX;
  v[5] = g_LoadScrollY;
  int n = g_Mission != nullptr ? g_Mission->GetActiveCount() : 0;
  // Missions beyond the limit are left out, and the stored count is the capped one, so the file
  // still agrees with itself.
  if (n > kStageFileMissionsMax) n = kStageFileMissionsMax;
  v[6] = n;
  for (int i = 0; i < n; ++i) {
    const _MISSIONSLOT* m = g_Mission->GetActive(i);
    // An empty entry still takes its three numbers, with mission -1, because the file's length
    // must match the count.
    v[kStageFileHeader + 3 * i] = m != nullptr ? m->mission : -1;
    v[kStageFileHeader + 3 * i + 1] = m != nullptr ? m->state : 0;
    v[kStageFileHeader + 3 * i + 2] = m != nullptr ? m->progress : 0;
  }
  return WriteRawInts(name, v, kStageFileHeader + 3 * n) ? 1 : 0;
}

void CFileManager::LoadStage() {
  char name[kNameBytes];
  WorldFileName(name, sizeof name, "stage%d", g_PlayWorldIndex + 1);
  int32_t* v = g_RawInts;
  int got = 0;
  const RawReadResult r = ReadRawInts(name, v, kStageFileHeader + 3 * kStageFileMissionsMax, &got);
  bool usable = r == RawReadResult::kOk;
  if (usable) {
    // The mission count must fit both the file and the world's missions.
    const int n = got >= kStageFileHeader ? v[6] : -1;
    // Without a loaded mission table only the file format's limit applies.
    const int table = g_Mission != nullptr ? g_Mission->GetMissionCount() : kStageFileMissionsMax;
    const char* reason = nullptr;
    if (got < kStageFileHeader)
      reason = "too short";
    else if (n < 0 || n > table || got != kStageFileHeader + 3 * n)
      reason = "mission count out of range";
    else if (v[0] < 0 || v[0] >= kWorldCols || v[1] < 0 || v[1] >= kWorldRows)
      reason = "world cell out of range";
    if (reason != nullptr) {
      KeepBadSaveFile(name, reason);
      usable = false;
    }
  }
  // Nothing but the position is changed on this path: the cell, the scroll and the active missions
  // keep their values.
  if (!usable) {
    g_LoadX = kNoLoadPos;  // start at the map's entry point
    g_LoadY = kNoLoadPos;
    return;
  }
  // Every check has passed by now, so a rejected file cannot leave the globals half restored.
  if (g_WorldmapInfo != nullptr) {
    g_WorldmapInfo->m_CurCol = v[0];
    g_WorldmapInfo->m_CurRow = v[1];
  }
  g_LoadX = v[2];
  g_LoadY = v[3];
  g_LoadScrollX = v[4];
  g_LoadScrollY = v[5];
  if (g_Mission != nullptr) {
    // Cleared first so that the restored missions replace the active ones instead of joining them.
    g_Mission->ClearActive();
    for (int i = 0; i < v[6]; ++i) {
      const int32_t* m = v + kStageFileHeader + 3 * i;
      g_Mission->RestoreActive(m[0], m[1], m[2]);
    }
  }
}

int CFileManager::SaveStageProgress(int world) {
  if (world < 0 || world >= kStageProgressCount) return 0;
  char name[kNameBytes];
  // The index goes into the name unchanged, so world 0 is "stageprogress0", while the stage and
  // mask files count from 1.
  WorldFileName(name, sizeof name, "stageprogress%d", world);
  const int32_t v = g_StageProgress[world];
  return WriteRawInts(name, &v, 1) ? 1 : 0;
}

void CFileManager::LoadStageProgress(int world) {
  if (world < 0 || world >= kStageProgressCount) {
    engine::Log("LoadStageProgress: no world %d", world);
    return;
  }
  char name[kNameBytes];
  WorldFileName(name, sizeof name, "stageprogress%d", world);
  int32_t v = 0;
  // A missing or bad file puts the world back to progress 0 rather than leaving the previous
  // value.
  g_StageProgress[world] = ReadExactly(name, &v, 1) ? v : 0;
}

int CFileManager::SaveMaskEvent() {
  char name[kNameBytes];
  WorldFileName(name, sizeof name, "maskinfo%d", g_PlayWorldIndex + 1);
  const int32_t v = g_UseMask != 0 ? 1 : 0;
  return WriteRawInts(name, &v, 1) ? 1 : 0;
}

void CFileManager::LoadMaskEvent() {
  char name[kNameBytes];
  WorldFileName(name, sizeof name, "maskinfo%d", g_PlayWorldIndex + 1);
  int32_t v = 0;
  // The flag is set only when the file is readable and its number is nonzero; any nonzero number
  // becomes 1.
  g_UseMask = ReadExactly(name, &v, 1) && v != 0 ? 1 : 0;
}

int CFileManager::SaveScriptIdx(const char* name, int value) {
  const int32_t v = value;
  return WriteRawInts(name, &v, 1) ? 1 : 0;
}

int CFileManager::LoadScriptIdx(const char* name) {
  int32_t v = 0;
  return ReadExactly(name, &v, 1) ? v : 0;  // no file: the map's first script
}

int CFileManager::SaveOption() {
  int32_t v[kGameOptionCount];
  for (int i = 0; i < kGameOptionCount; ++i) v[i] = g_GameOption[i];
  return WriteRawInts("option", v, kGameOptionCount) ? 1 : 0;
}

void CFileManager::LoadOption() {
  int32_t v[kGameOptionCount];
  // Read into a local array first, so a bad file cannot replace some of the options and not
  // others.
  if (!ReadExactly("option", v, kGameOptionCount)) return;  // the options stay as they are
  for (int i = 0; i < kGameOptionCount; ++i) g_GameOption[i] = v[i];
}

int CFileManager::SaveFirstStory() {
  const int32_t v = g_FirstStory ? 1 : 0;
  return WriteRawInts("firststory", &v, 1) ? 1 : 0;
}

void CFileManager::LoadFirstStory() {
  int32_t v = 1;
  // Without a usable file the flag is 1, which means the story is still to be shown.
  g_FirstStory = ReadExactly("firststory", &v, 1) ? (v != 0 ? 1 : 0) : 1;
}

int CFileManager::SaveFirstArean() {
  const int32_t v = 1;
  return WriteRawInts("faget", &v, 1) ? 1 : 0;
}

int CFileManager::LoadFirstArean() {
  int32_t v = 0;
  // The stored number is not looked at: a file of exactly one number gives 0, and everything else
  // counts as the first time.
  return ReadExactly("faget", &v, 1) ? 0 : 1;
}

int CFileManager::SaveSmsCount() {
  // Counted before the write, so the increase stays even when the write fails. The first file
  // written from the start value holds 100002.
  ++g_SmsCnt;
  const int32_t v = g_SmsCnt;
  return WriteRawInts("smscnt", &v, 1) ? 1 : 0;
}
