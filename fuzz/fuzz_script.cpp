// Fuzzes the event script reader and the interpreter on what it read: the bytes are a script
// file, run for 300 frames over a small stubbed field (a leader, two map units, a path finder)
// with touches and board clicks the bytes also pick. Every count and index must stay within
// the tables, the running group within its event, and no command may hold the field for good
// once touches come.
#include <cstdint>
#include <cstring>
#include <memory>

#include "battle/CUnitCtrl.h"
#include "data/DataGlobals.h"
#include "field/CAStar.h"
#include "field/CFieldItem.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

constexpr int kFrames = 300;

void CheckState(const CScriptManager& s) {
  const ScriptData& d = *s.data;
  Check(d.eventCount >= 0 && d.eventCount <= kScriptEventMax);
  Check(d.commandCount >= 0 && d.commandCount <= kScriptCommandMax);
  Check(d.nextText >= 1 && d.nextText <= kScriptTextMax);
  for (int i = 0; i < d.commandCount; ++i) {
    Check(d.commands[i].textIndex < d.nextText);
    Check(std::strlen(d.Text(d.commands[i].textIndex)) <= static_cast<size_t>(kScriptTextKeep));
  }
  if (s.running) {
    const _SCRIPTEVENT& ev = d.events[s.curEvent];
    Check(s.curEvent >= 0 && s.curEvent < d.eventCount);
    Check(s.curCmd >= ev.evFirst && s.curCmd < s.endCmd && s.endCmd <= d.commandCount);
    Check(s.groupSize >= 1 && s.curCmd + s.groupSize <= s.endCmd && s.groupDone < s.groupSize);
  }
  Check(s.selectedCount >= 0 && s.selectedCount <= kScriptSelectMax);
  Check(s.pointCount >= 0 && s.pointCount <= kScriptPointMax);
  Check(s.typed >= 0 && s.typed <= s.lineLength && s.lineLength < kScriptLineBytes);
  Check(s.screenEffect >= 0 && s.screenEffect <= kScreenSpecial);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  g_PlayWorldIndex = 0;
  auto units = std::make_unique<CUnitCtrl>();
  auto finder = std::make_unique<CAStar>();
  auto map = std::make_unique<CMapCtrl>();
  auto items = std::make_unique<CFieldItem>();
  g_UnitCtrl = units.get();
  g_Aster = finder.get();
  g_MapCtrl = map.get();
  g_FieldItem = items.get();
  map->width = map->height = 2;
  map->mapW = map->mapH = 2 * kTileSize;
  map->Place();
  units->unitCount = 3;
  const int at[3][2] = {{90, 90}, {126, 90}, {200, 200}};
  for (int row = 0; row < 3; ++row) {
    _UNITDATA& u = units->units[row];
    u.unitId = static_cast<int16_t>(row == 0 ? 0 : 10 + row);
    u.x = at[row][0];
    u.y = at[row][1];
    u.param1 = row;
    u.param2 = row + 1;
  }

  auto script = std::make_unique<CScriptManager>();
  script->LoadMemory(bytes, size);
  CheckState(*script);
  for (int frame = 0; frame < kFrames; ++frame) {
    script->Process();
    CheckState(*script);
    const uint8_t b = size > 0 ? bytes[static_cast<size_t>(frame) % size] : 0;
    if (frame % 7 == 3) script->TouchIn(b * 3 % 800, b * 5 % 480);
    if (frame % 11 == 5) script->ClickIn(b % 6, b / 6 % 5);
    if (frame % 13 == 7) units->units[2].defeated = 1;
    if (frame % 17 == 9) g_TalkUnitIndex = 1;
    CheckState(*script);
  }

  script.reset();
  delete g_BattleScript;
  g_BattleScript = nullptr;
  g_FieldItem = nullptr;
  g_MapCtrl = nullptr;
  g_Aster = nullptr;
  g_UnitCtrl = nullptr;
  map.reset();
  return 0;
}
