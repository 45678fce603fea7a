// Saves that survive being killed: a child process saves every file in a loop, changing every
// value each round, and is killed with SIGKILL at random moments. After each kill every file
// must be one complete version, load without being set aside, and none may have gone missing.
// EV_SAVE_KILLS sets the number of kills (`make soak` runs 1000).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>
#include <unordered_set>

#include "SaveRichState.h"
#include "SaveTestUtil.h"
#include "data/CMissionCtrlGlobals.h"
#include "save/SaveLayouts.h"

namespace savetest {
namespace {

constexpr int kRounds = 100;  // the values of round r and of round r + 100 are the same
constexpr int kDefaultKills = 300;
constexpr int kFiles[] = {kFileStageOpen, kFileDungeon,  kFileLevel,   kFileInventory, kFileInvenCount,
                          kFileParty,     kFileTutorial, kFileMission, kFileTimeInfo,  kFileDay};

std::string RawLe(int32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return out;
}

// One round of the child: every queued file, then two of the small ones.
void SaveRound(int round) {
  FillRichState(round % kRounds);
  g_StageProgress[0] = round % kRounds;
  g_FileManager->m_SaveMonth = round % 12;
  g_FileManager->m_SaveDay = 1 + round % 28;
  for (int file : kFiles) g_FileManager->Insert(kJobSave, file);
  g_FileManager->Flush();
  g_FileManager->SaveOption();
  g_FileManager->SaveStageProgress(0);
}

[[noreturn]] void ChildLoop(const std::string& dir) {
  engine::SetLogSink([](std::string_view) {});
  SaveWorld world(dir);
  for (int round = 0;; ++round) SaveRound(round);
}

struct Versions {
  std::unordered_set<std::string> of[kSaveFileCount];
  std::unordered_set<std::string> option, progress;
};

// Every complete version each file can hold, built with the game's own writers.
void BuildVersions(Versions* v) {
  for (int r = 0; r < kRounds; ++r) {
    FillRichState(r);
    for (int file : kFiles) {
      g_FileManager->m_SaveMonth = r % 12;
      g_FileManager->m_SaveDay = 1 + r % 28;
      static char text[kGoogleLoadBufferSize];
      const int n = BuildSaveText(file, *g_FileManager, text, sizeof text);
      ASSERT_GT(n, 0);
      v->of[file].insert(std::string(text, n));
    }
    std::string option;
    for (int i = 0; i < kGameOptionCount; ++i) option += RawLe(r + i);
    v->option.insert(option);
    v->progress.insert(RawLe(r));
  }
  // The day file's rounds repeat every 84 rounds, not every 100; add the rest.
  for (int r = kRounds; r < 12 * 28; ++r) {
    g_FileManager->m_SaveMonth = r % 12;
    g_FileManager->m_SaveDay = 1 + r % 28;
    char text[64];
    const int n = BuildSaveText(kFileDay, *g_FileManager, text, sizeof text);
    v->of[kFileDay].insert(std::string(text, n));
  }
}

int EnvInt(const char* name, int fallback) {
  const char* s = std::getenv(name);
  return s != nullptr && *s != '\0' ? std::atoi(s) : fallback;
}

using SaveKill = SaveTest;

TEST_F(SaveKill, EveryFileIsTheOldOrTheNewVersionAfterAKill) {
  engine::SetLogSink([](std::string_view) {});
  Versions versions;
  BuildVersions(&versions);
  // A kill lands anywhere in a round, or between rounds: the delay spans about two rounds.
  const auto t0 = std::chrono::steady_clock::now();
  SaveRound(0);
  const int64_t roundMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  world.reset();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());

  const int kills = EnvInt("EV_SAVE_KILLS", kDefaultKills);
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int64_t> delay(0, 2 * roundMicros + 1000);
  std::set<std::string> seen;
  int lost = 0, torn = 0, bad = 0, loadFailures = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) ChildLoop(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    auto countBad = [&bad](const std::string& folder) {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".bad") ++bad;
    };
    countBad(dir);
    auto check = [&](const std::string& name, const std::unordered_set<std::string>& valid) {
      const std::string path = PathOf(name);
      if (!std::filesystem::exists(path)) {
        if (seen.count(name) != 0) ++lost;
        return;
      }
      seen.insert(name);
      if (valid.count(ReadBytes(path)) == 0) {
        ++torn;
        std::printf("torn: %s\n", name.c_str());
      }
    };
    for (int file : kFiles) check(GetSaveFileName(file), versions.of[file]);
    check("option", versions.option);
    check("stageprogress0", versions.progress);

    // And the game's own loaders take the folder as it is. They run on a copy: a new day makes
    // the loader save the day and mission files, which must not mix with the child's versions.
    const std::string copy = dir + "-load";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(dir, copy);
    SaveWorld loader(copy);
    for (int file : kFiles) g_FileManager->Insert(kJobLoad, file);
    g_FileManager->Flush();
    g_FileManager->LoadOption();
    g_FileManager->LoadStageProgress(0);
    if (g_FileManager->m_bError || g_FileManager->m_JobCnt != 0) ++loadFailures;
    countBad(copy);
  }
  std::filesystem::remove_all(dir + "-load");
  std::printf(
      "save kill test: one round %lld us; %d kills, %d lost files, %d torn files, %d bad files, %d failed "
      "loads; %d files seen\n",
      static_cast<long long>(roundMicros), kills, lost, torn, bad, loadFailures,
      static_cast<int>(seen.size()));
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(loadFailures, 0);
  EXPECT_EQ(seen.size(), std::size(kFiles) + 2) << "the kills never let every file be written";
}

}  // namespace
}  // namespace savetest
