// Starting a dungeon battle from the command line, as the lobby would start it.
#include "battle/CGameBattleDevStart.h"

#include <cerrno>
#include <cstdlib>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CDungeonInfo.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"

namespace {

// One decimal number up to `end` (':' or the end of the text); false for anything else.
bool ReadNumber(const char** p, char end, int* out) {
  const char* s = *p;
  // strtol would skip leading blanks and accept a sign, so demanding a digit first turns away "
  // 3", "-1" and an empty field.
  if (*s < '0' || *s > '9') return false;
  char* after = nullptr;
  // strtol sets errno on overflow but never clears it, so a stale value would reject a good
  // number.
  errno = 0;
  const long v = std::strtol(s, &after, 10);
  // The cap of 100000, itself accepted, also keeps the cast to int lossless.
  if (errno != 0 || v > 100000 || *after != end) return false;
  *out = static_cast<int>(v);
  *p = end == 0 ? after : after + 1;
  return true;
}

}  // namespace

bool ParseBattleStart(const char* text, int* type, int* dungeon, int* stage) {
  if (text == nullptr) return false;
  const char* p = text;
  int t = 0, d = 0, s = 0;
  // "1:12:3" yields 1, 12 and 3; "1:12" fails because the second number must end at a colon. The
  // outputs are written only once everything has passed.
  if (!ReadNumber(&p, ':', &t) || !ReadNumber(&p, ':', &d) || !ReadNumber(&p, 0, &s)) return false;
  if (t < 0 || t >= kDungeonTypeCount) return false;
  *type = t;
  *dungeon = d;
  *stage = s;
  return true;
}

bool SetupDungeonBattleStart(const char* text) {
  int type = 0, dungeon = 0, stage = 0;
  if (!ParseBattleStart(text, &type, &dungeon, &stage)) {
    engine::Log("--battle: \"%s\" is not TYPE:DUNGEON:STAGE with TYPE 0, 1 or 2",
                text != nullptr ? text : "");
    return false;
  }
  // Checked before the globals below change, so a refused start leaves them as they were.
  if (g_UnitSlot == nullptr) {
    engine::Log("--battle: there is no hero roster yet");
    return false;
  }
  g_Dungeon = kBattleDungeon;
  g_DungeonType = type;
  g_DungeonPage = dungeon;
  g_DungeonIdx = stage;
  g_FirstStart = 0;
  bool empty = true;
  for (int hero : g_UnitSlot->party)
    if (hero >= 0) empty = false;
  // A party with even one hero is kept; otherwise hero n goes into place n.
  if (empty) {
    for (int hero = 0; hero < kPartyMax; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
  }
  engine::Log("--battle: dungeon type %d, dungeon %d, stage %d", type, dungeon, stage);
  return true;
}
