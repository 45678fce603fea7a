// Fuzzes the save loaders: the first byte picks a save file (every semicolon file and every raw
// file), the rest is that file's bytes, read by the game's own loader from a writable folder.
// A file that is set aside as damaged must leave the state it would have changed as it was; one
// that loads must write back a text that loads to the same state again.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUtil.h"
#include "data/CWorldmapInfo.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSaveWorld.h"
#include "net/NetGlobals.h"
#include "save/CFileManager.h"
#include "save/SaveLayouts.h"

using fuzzsupport::Check;

namespace {

constexpr int kTextFiles[] = {kFileStageOpen, kFileDungeon,  kFileLevel,   kFileInventory, kFileInvenCount,
                              kFileParty,     kFileTutorial, kFileMission, kFileTimeInfo,  kFileDay};
constexpr int kTextFileCount = static_cast<int>(sizeof kTextFiles / sizeof kTextFiles[0]);
const char* const kRawFiles[] = {"stage1",     "stageprogress0", "maskinfo1", "option",
                                 "firststory", "faget",          "login",     "map_thema1_town.sif"};
constexpr int kRawFileCount = static_cast<int>(sizeof kRawFiles / sizeof kRawFiles[0]);

std::string g_Dir;
std::vector<char> g_Before(kGoogleLoadBufferSize);
std::vector<char> g_After(kGoogleLoadBufferSize);

// Runs its body on the first input only; the clock is static so that its address stays valid for
// the inputs that follow.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzzsupport::QuietLog();
  static engine::FakeClock clock;
  g_Dir = fuzzsupport::MakeSaveWorld("ev-fuzz-save", &clock);
}

void WriteFile(const char* name, const uint8_t* bytes, size_t size) {
  FILE* f = std::fopen((g_Dir + "/" + name).c_str(), "wb");
  Check(f != nullptr);
  if (size > 0) Check(std::fwrite(bytes, 1, size, f) == size);
  std::fclose(f);
}

// Returns the state as the text that would be saved, or an empty string when nothing is built. The
// result is a copy, so a buffer can be reused while an earlier text is still held.
std::string Text(int file, std::vector<char>* buffer) {
  const int n = BuildSaveText(file, *g_FileManager, buffer->data(), buffer->size());
  return n > 0 ? std::string(buffer->data(), static_cast<size_t>(n)) : std::string();
}

// Goes through the job queue rather than calling a loader directly. Even a damaged file must leave
// no error set and no job waiting.
void Load(int file) {
  g_FileManager->Insert(kJobLoad, file);
  g_FileManager->Flush();
  Check(g_FileManager->m_bError == 0 && g_FileManager->m_JobCnt == 0);
}

void FuzzTextFile(int file, const uint8_t* bytes, size_t size) {
  const char* name = GetSaveFileName(file);
  WriteFile(name, bytes, size);
  // Has to be taken before Load, which may change the state it records.
  const std::string before = Text(file, &g_Before);
  Load(file);
  // The ".bad" file is the sign that the loader refused the input. It can only come from this
  // load, because the folder is emptied after every input.
  const bool bad = std::filesystem::exists(g_Dir + "/" + name + ".bad");
  const bool keepsState =
      file == kFileStageOpen || file == kFileInventory || file == kFileParty || file == kFileMission;
  if (bad && keepsState) Check(Text(file, &g_After) == before);
  // The two time files are loaded but not put through the round trip.
  if (bad || file == kFileTimeInfo || file == kFileDay) return;
  // What loaded writes back, and that text loads to the same state.
  const std::string loaded = Text(file, &g_After);
  WriteFile(name, reinterpret_cast<const uint8_t*>(loaded.data()), loaded.size());
  Load(file);
  Check(!std::filesystem::exists(g_Dir + "/" + name + ".bad"));
  // Compares two built texts, not the input bytes, so a loader may normalise what it reads as long
  // as the second load changes nothing more.
  Check(Text(file, &g_After) == loaded);
}

void FuzzRawFile(int k, const uint8_t* bytes, size_t size) {
  WriteFile(kRawFiles[k], bytes, size);
  CFileManager& fm = *g_FileManager;
  switch (k) {
    case 0:
      fm.LoadStage();
      Check(g_Mission->GetActiveCount() <= g_Mission->GetMissionCount());
      break;
    case 1:
      fm.LoadStageProgress(0);
      break;
    case 2:
      fm.LoadMaskEvent();
      break;
    case 3:
      fm.LoadOption();
      break;
    case 4:
      fm.LoadFirstStory();
      break;
    case 5:
      fm.LoadFirstArean();
      break;
    case 6:
      fm.LoadLoginInfo();
      // strnlen gives kInputTextSize when it finds no NUL, so a smaller result means the text ends
      // inside its field.
      Check(strnlen(g_LoginID, kInputTextSize) < kInputTextSize);
      Check(strnlen(g_LoginPass, kInputTextSize) < kInputTextSize);
      break;
    default:
      fm.LoadScriptIdx(kRawFiles[k]);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  Setup();
  if (size == 0) return 0;
  // The ten text files come first, then the eight raw ones: a first byte of 25 gives 25 % 18 = 7,
  // kFileMission, and 30 gives 12, raw file 2, "maskinfo1".
  const int pick = bytes[0] % (kTextFileCount + kRawFileCount);
  if (pick < kTextFileCount)
    FuzzTextFile(kTextFiles[pick], bytes + 1, size - 1);
  else
    FuzzRawFile(pick - kTextFileCount, bytes + 1, size - 1);
  // Clears the save and any ".bad" file so the next input starts without them; login.key stays.
  // State already loaded into memory is not reset and carries over.
  for (const auto& entry : std::filesystem::directory_iterator(g_Dir))
    if (entry.path().filename() != "login.key") std::filesystem::remove(entry.path());
  return 0;
}
