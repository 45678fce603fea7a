// What the save fuzz targets share: a fresh writable folder on a fake clock and the singletons a
// save manager reads and writes, made once per process.
#pragma once

#include <stdlib.h>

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
#include "save/CFileManager.h"

namespace fuzzsupport {

// Makes the world under a new folder "/tmp/<prefix>-XXXXXX" on `clock`; returns the folder.
inline std::string MakeSaveWorld(const char* prefix, engine::FakeClock* clock) {
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  Check(mkdtemp(pattern.data()) != nullptr);
  engine::SetClock(clock);
  engine::Files::SetWritableDir(pattern);
  g_Util = new CUtil();
  g_Enc = new CEncryption();
  g_Invetory = new CInventory();
  g_Invetory->SetItemTable(std::vector<_ITEMDATA>(20));
  g_UnitSlot = new CUnitSlot();
  g_Mission = new CMissionCtrl();
  g_WorldmapInfo = new CWorldmapInfo();
  g_FileManager = new CFileManager();
  g_FileManager->Init();
  return pattern;
}

}  // namespace fuzzsupport
