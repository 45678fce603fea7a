// The save tests' fixture: a fresh writable folder, a fixed clock, the roster, the inventory over
// a small item table, the guarded numbers and a save manager, with the log captured.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "save/CFileManager.h"
#include "save/SaveState.h"

namespace savetest {

inline constexpr int kTableItems = 10;
// 2026-06-15 12:00:00 UTC, a Monday in the middle of the year.
inline constexpr time_t kMidJune = 1781524800;

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;  // in one block copy, not character by character
  if (in) bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The game objects the save files are built from, made fresh over a folder of their own.
class SaveWorld {
 public:
  explicit SaveWorld(const std::string& dir, time_t now = kMidJune) : m_clock(now) {
    engine::SetClock(&m_clock);
    engine::Files::SetWritableDir(dir);
    g_Util = new CUtil();
    g_Enc = new CEncryption();
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable(std::vector<_ITEMDATA>(kTableItems));
    g_UnitSlot = new CUnitSlot();
    g_Mission = new CMissionCtrl();
    g_FileManager = new CFileManager{};
    g_FileManager->Init();
  }
  ~SaveWorld() {
    delete g_FileManager;
    g_FileManager = nullptr;
    ResetMissionGlobals();
    ResetItemRosterGlobals();
    ResetSaveState();
    delete g_Enc;
    g_Enc = nullptr;
    ResetDataGlobals();
    engine::SetClock(nullptr);
  }
  engine::FakeClock& Clock() { return m_clock; }

 private:
  engine::FakeClock m_clock;
};

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ev-savetest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    engine::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    world = std::make_unique<SaveWorld>(dir);
    fm = g_FileManager;
  }
  void TearDown() override {
    world.reset();
    engine::SetLogSink(nullptr);
    engine::Files::SetWritableDir("./");
    std::filesystem::remove_all(dir);
  }

  std::string PathOf(const std::string& name) const { return dir + "/" + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  std::string Bytes(const std::string& name) const { return ReadBytes(PathOf(name)); }
  void Put(const std::string& name, const std::string& bytes) const { WriteBytes(PathOf(name), bytes); }

  // Queues one job and serves the queue as the frame loop does at the end of a frame.
  void Run(int op, int file) {
    fm->Insert(op, file);
    fm->Flush();
  }
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::string dir;
  std::vector<std::string> log;
  std::unique_ptr<SaveWorld> world;
  CFileManager* fm = nullptr;
};

}  // namespace savetest
