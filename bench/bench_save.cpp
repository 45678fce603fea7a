// The save manager's frame budget: what a frame that saves the inventory file (12768 numbers), or
// five files at once, costs the frame thread, what committing them takes on the writer thread
// (temporary file, fsync, rename, folder fsync), and the inventory text built alone; with mean
// and 99th percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "save/CFileManager.h"
#include "save/SaveLayouts.h"

namespace {

// A full inventory and roster: every slot live, so the text is as long as it gets.
class SaveWorld {
 public:
  SaveWorld() {
    // On the disk the game's folder would be on (not a memory file system), so fsync costs.
    char pattern[] = "./bench-save-XXXXXX";
    if (mkdtemp(pattern) != nullptr) m_dir = pattern;
    engine::Files::SetWritableDir(m_dir);
    engine::SetLogSink([](std::string_view) {});
    g_Util = new CUtil();
    g_Enc = new CEncryption();
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable(std::vector<_ITEMDATA>(200));
    g_UnitSlot = new CUnitSlot();
    g_Mission = new CMissionCtrl();
    g_FileManager = new CFileManager{};
    g_FileManager->Init();
    for (int i = 0; i < kInvenSlotMax; ++i) {
      _INVENSLOT& s = g_Invetory->m_Slot[i];
      s.item = i % 200;
      s.upgrade = i % 13;
      s.enforceExp = 12345 + i;
      s.grade = i % kGradeCount;
      s.count = 1 + i % 99;
      s.insertTime = 3000000000u + static_cast<uint32_t>(i);
      for (int j = 0; j < kOptionPlaces; ++j) {
        s.jewel[j] = 900 + j;
        s.optValue[j] = 1000 + i + j;
        s.optType[j] = static_cast<uint8_t>(j);
      }
    }
    g_Invetory->slotCount = kInvenSlotMax;
    for (int h = 0; h < kRosterMax; ++h) g_UnitSlot->slot[h].hero = 100 + h;
    g_UnitSlot->count = kRosterMax;
    g_Enc->SetValue(&g_GOLD, 1234567890);
  }
  ~SaveWorld() {
    g_FileManager->Flush();
    delete g_FileManager;
    g_FileManager = nullptr;
    delete g_Mission;
    g_Mission = nullptr;
    ResetItemRosterGlobals();
    delete g_Enc;
    g_Enc = nullptr;
    ResetDataGlobals();
    engine::SetLogSink(nullptr);
    std::filesystem::remove_all(m_dir);
  }

 private:
  std::string m_dir = ".";
};

void Report(benchmark::State& state, std::vector<double>& times) {
  if (times.empty()) return;
  double sum = 0;
  for (double t : times) sum += t;
  std::sort(times.begin(), times.end());
  state.counters["mean_ms"] = sum / static_cast<double>(times.size());
  state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  state.counters["max_ms"] = times.back();
}

// The end of a frame that queued `files`. With `durable` the time runs until every file is on
// disk (the commit itself: temporary, fsync, rename, folder fsync); without it, only what the
// frame thread spends (building the texts and handing them to the writer), with the writer
// idle at the start of each frame as it is at 60 frames a second.
void RunFrames(benchmark::State& state, std::initializer_list<int> files, bool durable) {
  SaveWorld world;
  std::vector<double> times;
  times.reserve(1 << 16);
  for (auto _ : state) {
    for (int file : files) g_FileManager->Insert(kJobSave, file);
    const auto t0 = std::chrono::steady_clock::now();
    if (durable)
      g_FileManager->Flush();
    else
      g_FileManager->FastProcess();
    const auto t1 = std::chrono::steady_clock::now();
    if (!durable) {
      state.PauseTiming();
      g_FileManager->Flush();
      state.ResumeTiming();
    }
    if (g_FileManager->m_bError) state.SkipWithError("a save failed");
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  Report(state, times);
}

void BM_FrameSavesInventory(benchmark::State& state) {
  RunFrames(state, {kFileInventory}, false);
}
BENCHMARK(BM_FrameSavesInventory)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_FrameSavesFiveFiles(benchmark::State& state) {
  RunFrames(state, {kFileDungeon, kFileLevel, kFileInventory, kFileMission, kFileTimeInfo}, false);
}
BENCHMARK(BM_FrameSavesFiveFiles)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_CommitInventoryWithFsync(benchmark::State& state) {
  RunFrames(state, {kFileInventory}, true);
}
BENCHMARK(BM_CommitInventoryWithFsync)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CommitFiveFilesWithFsync(benchmark::State& state) {
  RunFrames(state, {kFileDungeon, kFileLevel, kFileInventory, kFileMission, kFileTimeInfo}, true);
}
BENCHMARK(BM_CommitFiveFilesWithFsync)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BuildInventoryText(benchmark::State& state) {
  SaveWorld world;
  std::vector<double> times;
  times.reserve(1 << 20);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int n = BuildSaveText(kFileInventory, *g_FileManager, g_GoogleLoadBuffer, kGoogleLoadBufferSize);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(n);
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  Report(state, times);
}
BENCHMARK(BM_BuildInventoryText)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
