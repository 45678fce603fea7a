// Setting a battle's units up: the party in rows 0-3, the enemies of every wave from the stage
// record (dungeon) or the field map's enemy group (story), and putting a side on its places.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/HoldToInt.h"
#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

// Fills the battle's unit rows and puts them on the field. LoadUnit loads the party, then picks
// one enemy loader by battle kind; the dungeon and story loaders pass each enemy to LoadEnemy,
// which notes its row and level in waveTable and waveLevel. SetUnitPosition reads both tables, so
// they must be filled before it runs, and only there does an enemy get its level growth. A loader
// that returns false sets startRefused.
constexpr int kBackgroundSlot = 80;
constexpr int kRuneEffectSlot = 82;
// Places by position: a unit at position p stands in entry {2, 0, 1, 3}[p] of its side's array.
constexpr int kPlaceOfPosition[kSidePlaces] = {2, 0, 1, 3};
// A dungeon enemy attacks every 3 to 5 turns.
constexpr int kIntervalBase = 3;
constexpr int kIntervalSpread = 3;

// Indexed by g_DungeonType, so the order must match the type numbers; both users check the range
// first.
const char* const kDungeonLists[kDungeonTypeCount] = {
    "dungeon/technical/tclist.dun", "dungeon/raid/raidlist.dun", "dungeon/event/eventlist.dun"};

void LoadBackground(int number) {
  if (g_Grp == nullptr) return;
  char name[64];
  if (number == kStoryBackgroundArena)
    std::snprintf(name, sizeof name, "battlebg/pvp");
  else
    std::snprintf(name, sizeof name, "battlebg/bg%d", number);
  g_Grp->LoadSprite(kBackgroundSlot, name);
}

}  // namespace

void CGameBattle::LoadUnit() {
  const bool arena = g_Dungeon == kBattleArena;
  // -1 marks a place without an enemy. Places the loaders skip keep it, and SetUnitPosition leaves
  // them empty.
  for (auto& wave : waveTable) std::fill(std::begin(wave), std::end(wave), -1);
  for (auto& wave : waveLevel) std::fill(std::begin(wave), std::end(wave), 0);

  // Rows 0-3: the party.
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int hero = GetPartyHero(i);
    _UNITDATA* u = units->GetUnit(i);
    if (hero < 0) {
      *u = _UNITDATA{};  // an empty record: unit id, wave and position -1
      continue;
    }
    units->LoadUnitData(i, hero, false);
    g_UnitSlot->SetLoadUnitSlot(hero, i);
    u->position = static_cast<int16_t>(i);
    u->wave = 0;
    // Outside the arena a hero keeps the HP already in its slot, so damage carries over between
    // battles. -1 in either value counts as not set and gives full HP, as the arena does for
    // everyone.
    if (arena || g_UnitSlot->GetHP(hero) == -1 || g_UnitSlot->GetOrgHP(hero) == -1) {
      g_UnitSlot->SetOrgHP(hero, u->maxHp);
      g_UnitSlot->SetHP(hero, u->maxHp);
    }
  }

  // The enemies.
  waveCount = 0;
  startRefused = 0;
  if (arena)
    LoadArenaUnits();
  else if (g_Dungeon == kBattleDungeon)
    startRefused = LoadDungeonEnemies() ? 0 : 1;
  else
    startRefused = LoadStoryEnemies() ? 0 : 1;

  // Must follow the loaders: outside the arena the enemy side is read from waveTable.
  SetUnitPosition(0, true);
  SetUnitPosition(0, false);
  playerTurn = 1;
  if (arena) {
    ArenaStartTurn();
  } else {
    boardInput = 1;
    // Nobody enters a battle dead.
    for (int i = 0; i < kHeroRowCount; ++i) {
      const int hero = GetPartyHero(i);
      // Only a hero that fell earlier is raised here; one whose HP was -1 already got its maximum
      // above.
      if (hero >= 0 && g_UnitSlot->GetHP(hero) < 1) g_UnitSlot->SetHP(hero, 1);
    }
  }
  if (g_Grp != nullptr) g_Grp->LoadSprite(kRuneEffectSlot, "rune_effect");
  opponentFocus = -1;
}

namespace {

// Loads one enemy into the next free row from 4 on; false (nothing loaded) when the rows are
// used up.
bool LoadEnemy(CGameBattle& b, int* nextRow, int wave, int place, int unitId, int level) {
  if (*nextRow >= kBattleUnitRows) return false;
  // The counter moves on here, so after a success the caller finds the new record at nextRow - 1.
  const int row = (*nextRow)++;
  b.units->LoadUnitData(row, unitId, false);
  _UNITDATA* u = b.units->GetUnit(row);
  u->wave = static_cast<int16_t>(wave);
  u->position = static_cast<int16_t>(place);
  b.waveTable[wave][place] = row;
  // The level is only noted; SetUnitPosition turns it into attack, HP and defence when the wave
  // enters.
  b.waveLevel[wave][place] = level;
  return true;
}

}  // namespace

// Only the first wave decides; an empty later wave does not stop the start.
bool StageCanStart(const _STAGEDATA* stage) {
  if (stage == nullptr || stage->waveCount < 1) return false;
  for (int id : stage->waveMonster[0])
    if (id > 0) return true;
  return false;
}

// Answers beforehand what LoadDungeonEnemies will decide, by the same list and the same
// StageCanStart test. It uses its own CDungeonInfo and changes no battle state.
bool DungeonStageCanStart(int type, int dungeon, int stage) {
  if (type < 0 || type >= kDungeonTypeCount) return false;
  char list[96];
  if (!MakeLangPath(list, sizeof list, "%s", kDungeonLists[type])) return false;
  CDungeonInfo info;
  info.Load(list);
  info.LoadStage(dungeon, type);
  return info.GetDungeoinList(dungeon) != nullptr && StageCanStart(info.GetStage(stage));
}

bool CGameBattle::LoadDungeonEnemies() {
  // Cleared before the early returns, so a refused battle cannot keep the rewards of the one
  // before.
  dungeonExp = dungeonGold = starsNeeded = 0;
  std::fill(std::begin(dropClass), std::end(dropClass), 0);
  std::fill(std::begin(dropChance), std::end(dropChance), 0);
  rewardItem = -1;
  if (g_DungeonType < 0 || g_DungeonType >= kDungeonTypeCount) {
    engine::Log("battle: dungeon type %d is not a list; the battle does not start", g_DungeonType);
    LoadBackground(1);
    return false;
  }
  char list[96];
  if (!MakeLangPath(list, sizeof list, "%s", kDungeonLists[g_DungeonType])) list[0] = 0;
  CDungeonInfo info;
  info.Load(list);
  info.LoadStage(g_DungeonPage, g_DungeonType);
  const _DUNGEONDATA* dungeon = info.GetDungeoinList(g_DungeonPage);
  const _STAGEDATA* stage = info.GetStage(g_DungeonIdx);
  // A stage file that is missing, cut short or refused reads as a zero record: no first wave.
  if (dungeon == nullptr || !StageCanStart(stage)) {
    engine::Log(
        "battle: stage %d of dungeon %d (type %d) cannot be read or has no enemy; the battle does not start",
        g_DungeonIdx, g_DungeonPage, g_DungeonType);
    LoadBackground(1);
    return false;
  }
  // MarkDungeonClear compares its count of cleared stages with this to decide whether the next
  // dungeon opens.
  starsNeeded = dungeon->stageCount;
  // The count comes from a file, while waveTable has only kBattleWaves rows.
  waveCount = std::clamp<int>(stage->waveCount, 0, kBattleWaves);
  dungeonExp = stage->stageValue1;
  dungeonGold = stage->stageValue2;
  for (int k = 0; k < kStageSetSize; ++k) {
    // GiveDungeonReward adds the chances up in slot order against a roll of 0 to 99. With chances
    // 20 and 30, a roll of 35 passes 20, is below 50 and picks slot 1.
    dropClass[k] = stage->stageSet1[k];
    dropChance[k] = stage->stageSet2[k];
  }
  LoadBackground(info.GetStageBackground(g_DungeonIdx));

  int nextRow = kEnemyFirstRow;
  int dropped = 0;
  for (int j = 0; j < waveCount; ++j) {
    for (int k = 0; k < kSidePlaces; ++k) {
      const int id = stage->waveMonster[j][k];
      if (id <= 0) continue;
      if (!LoadEnemy(*this, &nextRow, j, k, id, stage->waveLevel[j][k])) {
        // Rows are not given back, so once they run out all later enemies are dropped too; the
        // loop goes on only to count them for the log.
        ++dropped;
        continue;
      }
      _UNITDATA* u = units->GetUnit(nextRow - 1);
      u->countdownMax = static_cast<int16_t>(kIntervalBase + lrand48() % kIntervalSpread);
      // The first attack comes sooner than a full interval: an interval of 3 starts at 1 or 2, one
      // of 5 at 1 to 4. The divisor is at least 2 because kIntervalBase is 3.
      u->countdown = static_cast<int16_t>(1 + lrand48() % (u->countdownMax - 1));
    }
  }
  if (dropped > 0)
    engine::Log("battle: %d enemies of stage %d do not fit in the %d unit rows and are left out", dropped,
                g_DungeonIdx, kBattleUnitRows);
  return true;
}

// Returns false, with no enemy loaded, when the group is not found or its first wave is empty.
// waveCount keeps the 0 LoadUnit gave it.
bool CGameBattle::LoadStoryEnemies() {
  _BATTLEGROUPENTRY group[kStoryGroupWaves][kStoryGroupPlaces] = {};
  int background = -1;
  const bool found = LinkGetStoryGroup(g_BattleIndx, group, &background);
  bool firstWave = false;
  for (const _BATTLEGROUPENTRY& e : group[0])
    if (e.unitId > 0) firstWave = true;
  // Done before the check below, so a refused battle has a background too.
  LoadBackground(background == -1 ? 1 : background);
  if (!found || !firstWave) {
    engine::Log("battle: field unit %d has no enemy group with a first wave; the battle does not start",
                g_BattleIndx);
    return false;
  }
  int nextRow = kEnemyFirstRow;
  int dropped = 0;
  // Only the waves a story battle can reach are loaded.
  for (int j = 0; j <= kStoryLastWave; ++j) {
    for (int k = 0; k < kSidePlaces; ++k) {
      const _BATTLEGROUPENTRY& e = group[j][k];
      if (e.unitId <= 0) continue;
      if (!LoadEnemy(*this, &nextRow, j, k, e.unitId, e.level)) {
        ++dropped;
        continue;
      }
      _UNITDATA* u = units->GetUnit(nextRow - 1);
      // An interval below one turn would drive the countdown below 0 for good.
      u->countdownMax = static_cast<int16_t>(std::max<int>(1, e.countdownInterval));
      const int span = e.countdownInterval - e.countdownLow;
      // With an interval of 5 and a low of 2 the span is 3, giving 2 to 4. A span of 0 or less
      // skips the modulo, which must not divide by zero, and starts at the low value.
      u->countdown = static_cast<int16_t>(span > 0 ? e.countdownLow + lrand48() % span : e.countdownLow);
    }
  }
  if (dropped > 0)
    engine::Log("battle: %d enemies of the group do not fit in the unit rows and are left out", dropped);
  return true;
}

// Returns true when nobody was placed, also for a wave out of range. Enemy growth is added to the
// record itself, so outside the arena call it once per wave for the enemy side; a second call
// would add the levels again.
bool CGameBattle::SetUnitPosition(int wave, bool heroSide) {
  if (wave < 0 || wave >= kBattleWaves) return true;
  const bool arena = g_Dungeon == kBattleArena;
  int* places = heroSide ? heroPositions : enemyPositions;
  const Point2D* points = heroSide ? heroSlotPoints : enemySlotPoints;
  std::fill(places, places + kSidePlaces, -1);
  bool placed = false;
  for (int p = 0; p < kSidePlaces; ++p) {
    int row = -1;
    if (heroSide) {
      for (int i = 0; i < kHeroRowCount; ++i) {
        const _UNITDATA* h = units->GetUnit(i);
        if (h->unitId >= 0 && h->position == p) row = i;
      }
    } else if (arena) {
      row = kEnemyFirstRow + p;
    } else {
      row = waveTable[wave][p];
      // Row 0 belongs to the party, so it cannot be an enemy and counts as empty.
      if (row == 0) row = -1;
    }
    _UNITDATA* u = units->GetUnit(row);
    if (u == nullptr || u->unitId < 0) continue;
    // The row's entry and its coordinates use different orders: the unit at position 0 goes into
    // entry 2 but stands at points[0].
    places[kPlaceOfPosition[p]] = row;
    u->x = static_cast<int>(points[p].x);
    u->y = static_cast<int>(points[p].y);
    u->action = kActionIdle;
    u->pendingAction = -1;
    u->pathLength = u->pathIndex = 0;
    u->frameIndex = u->frameTick = 0;
    u->restart = 1;
    placed = true;
    if (heroSide || arena) continue;
    const int level = waveLevel[wave][p];
    // Level and growth both come from files: the sums are taken wide and held to the int range.
    u->attack = HoldToInt(u->attack + static_cast<long long>(level) * u->attackPerLevel);
    // Base HP 100, level 5 and 20 per level give 200, and the enemy starts with it as both current
    // and maximum HP.
    u->hp = u->maxHp = HoldToInt(u->hp + static_cast<long long>(level) * u->hpPerLevel);
    u->defence = HoldToInt(u->defence + static_cast<long long>(level) * u->defencePerLevel);
  }
  return !placed;
}
