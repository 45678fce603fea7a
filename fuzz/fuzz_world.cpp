// Fuzzes the world file reader: the first byte picks an ordinary or a special world, the rest is
// the file. Every name must end in its field and the current cell must lie on the grid.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

int g_Resets = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool quiet = [] {
    engine::SetLogSink([](std::string_view) {});
    SaveHooks hooks;
    hooks.ScriptIdxSave = [](const char* name, int value) {
      Check(std::strlen(name) < 64 && value == 0);
      ++g_Resets;
    };
    SetSaveHooks(hooks);
    return true;
  }();
  (void)quiet;
  g_PlayWorldIndex = size > 0 && (bytes[0] & 1) != 0 ? kFirstSpecialWorld : 0;
  g_Resets = 0;
  DataFileCtrl reader;
  reader.OpenMemory(size > 0 ? bytes + 1 : bytes, size > 0 ? size - 1 : 0, false);
  // The grid takes 100 KB: keep it off the stack.
  auto world = std::make_unique<CWorldmapInfo>();
  const int placed = world->Read(reader);
  Check(placed >= 0 && placed <= kWorldCells);
  Check(std::memchr(world->GetWorldName(), '\0', kWorldNameSize) != nullptr);
  Check(world->m_CurCol >= 0 && world->m_CurCol < kWorldCols && world->m_CurRow >= 0 &&
        world->m_CurRow < kWorldRows);
  Check(g_PlayWorldIndex >= kFirstSpecialWorld || g_Resets == 0);
  int named = 0;
  for (int pos = 0; pos < kWorldCells; ++pos) {
    const char* name = world->GetMapName(pos);
    Check(std::memchr(name, '\0', kMapNameSize) != nullptr);
    if (name[0] != '\0') ++named;
  }
  Check(named <= placed);
  Check(world->GetMapName(-1)[0] == '\0' && world->GetMapName(kWorldCells)[0] == '\0');
  return 0;
}
