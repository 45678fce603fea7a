// Loading units: the motion file into a record, and a unit's sheets into its sprite-slot group
// (body with its costume, the weapon it wears, the effect sheets its family shares).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

// The costume entry of heroes 0..3.
constexpr size_t kNameMax = kSheetNameMax;

const char* FormName(bool awakened) {
  return awakened ? "s" : "n";
}

// Without a graphics object the load is skipped, so units can still be loaded for their data
// alone.
void LoadSheet(int slot, const char* name) {
  if (g_Grp != nullptr) g_Grp->LoadSprite(slot, name);
}

// Keeps the whole trailer in u.stat and spreads its values over the working fields. It overwrites
// unitId too, which is why LoadUnitData sets the id again after Load.
void ApplyStat(_UNITDATA& u, const _UNITSTAT& s) {
  u.stat = s;
  u.unitId = s.kept[0];
  u.weaponType = s.kept[1];
  u.fileShorts[0] = s.kept[2];
  u.fileShorts[1] = s.kept[3];
  u.maxHp = s.hpBase;
  u.hp = s.hpWork;
  u.attack = s.attackBase;
  u.healBase = s.stat3Base;
  u.defence = s.defenceBase;
  u.hpPerLevel = s.hpGrowth;
  u.attackPerLevel = s.attackGrowth;
  u.defencePerLevel = s.defenceGrowth;
  u.healPerLevel = s.stat3Growth;
  u.critRate = s.battleValue;
  u.critDamage = s.battlePercent;
  u.attackStyle = s.battleValue2;
  std::memcpy(u.name, s.block, sizeof u.name);
  u.height = s.pairA[0];
  u.awakenedHeight = s.pairA[1];
  // The order of these pointers is the order of the shorts in the trailer: shorts[0] goes to
  // passiveKind, shorts[5] to skillKind, shorts[9] to awakenBonus. Moving an entry would shift
  // values between skills without any error.
  int16_t* skill[kUnitSkillShorts] = {&u.passiveKind,  &u.passiveTarget, &u.skillUnused, &u.passiveTurns,
                                      &u.passiveValue, &u.skillKind,     &u.skillTarget, &u.skillTurns,
                                      &u.skillValue,   &u.awakenBonus};
  for (int i = 0; i < kUnitSkillShorts; ++i) *skill[i] = s.shorts[i];
  u.hasAwakenedForm = s.pairB[0];
  u.defaultWeapon = s.pairB[1];
}

}  // namespace

// Puts the progress fields back to their start while leaving stats and motions alone. In the
// target and attacker lists, and in effectHandle, -1 marks an empty entry, because 0 is a valid
// row.
void CUnitCtrl::ResetAfterLoad(_UNITDATA& u) {
  std::fill(std::begin(u.targets), std::end(u.targets), -1);
  std::fill(std::begin(u.attackers), std::end(u.attackers), -1);
  u.targetCount = 0;
  u.frameIndex = u.frameTick = 0;
  // The next Unit_Proc clears this flag instead of advancing frameTick, so the first frame starts
  // at tick 0.
  u.restart = 1;
  u.queueLength = u.queueIndex = 0;
  u.pathLength = u.pathIndex = 0;
  u.readyCount = 0;
  u.totalDamage = u.hitDamage = 0;
  u.deathAlpha = kDeathAlphaFull;
  u.deathDone = 0;
  u.active = 1;
  u.effectHandle = -1;
}

// Fills the record from the file and returns its effect sheet count E. If the file does not open,
// the stats stay as they were, the motions are emptied and 0 is returned; the progress fields are
// reset either way.
int CUnitCtrl::Load(_UNITDATA* record, const char* file) {
  if (record == nullptr) return 0;
  DataFileCtrl reader;
  int effects = 0;
  _UNITSTAT stat{};
  if (file != nullptr && reader.Open(file)) {
    effects = ReadMotionFile(reader, file, &record->motion, &stat);
    ApplyStat(*record, stat);
  } else {
    // The reader has logged the missing file: the unit keeps no motions and is not drawn.
    record->motion.Clear();
  }
  ResetAfterLoad(*record);
  return effects;
}

int CUnitCtrl::Load(int row, const char* file) {
  return ValidRow(row) ? Load(&units[row], file) : 0;
}

// Swaps only the motions: the trailer is read into a local and dropped, so hp, attack and id
// survive. The action, path and targets stay as well, but playback restarts at frame 0. A file
// that does not open leaves the unit with no motions.
void CUnitCtrl::MotionChange(int row, const char* file) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr || file == nullptr) return;
  DataFileCtrl reader;
  CMotionData motions;
  _UNITSTAT stat{};
  if (reader.Open(file)) ReadMotionFile(reader, file, &motions, &stat);
  u->motion = std::move(motions);
  u->frameIndex = u->frameTick = 0;
  u->restart = 1;
}

// Returns E without loading the unit. A file that does not open also gives 0, so a caller that
// adds one still gets one effect sheet.
int CUnitCtrl::GetNotOpenUnitEffectCnt(int unitId, bool awakened) {
  char file[kNameMax];
  std::snprintf(file, sizeof file, "unit/battle/battle%d/battle_%d_%s.mot", unitId, unitId,
                FormName(awakened));
  DataFileCtrl reader;
  if (!reader.Open(file)) return 0;
  return ReadMotionEffectCount(reader);
}

void CUnitCtrl::LoadUnitData(int row, int unitId, bool awakenedForm) {
  if (!ValidRow(row)) return;
  // Asked before the next call, which may assign a group to this id; asked afterwards, a fresh
  // group would look as if its sheets were already loaded.
  const bool known = FindImageSlot(unitId, false) >= 0;
  const int group = FindImageSlot(unitId, true);
  ClearUnit(row);
  char file[kNameMax];
  std::snprintf(file, sizeof file, "unit/battle/battle%d/battle_%d_%s.mot", unitId, unitId,
                FormName(awakenedForm));
  const int effects = Load(row, file);
  _UNITDATA& u = units[row];
  // The row is the unit asked for, whatever id the file's trailer carries.
  u.unitId = static_cast<int16_t>(unitId);
  u.imageGroup = group;
  u.spriteBase = group >= 0 ? kImageGroupFirstSlot + kImageGroupSlots * group : -1;
  // Rows of one unit kind share the group's sheets; an arena opponent brings its own body and
  // weapon whatever the group holds.
  if (group >= 0 && (!known || IsArenaOpponent(row)))
    LoadUnitSheets(row, group, known ? -1 : effects, awakenedForm);
  u.action = u.pendingAction = kActionIdle;
  // Comes after Load, because it walks the motions that Load has just read.
  ReserveChildLists(row, false);
}

// Reserves room in the sprite sheets for the child lists of the row's layers, so it needs the
// motions in place. Layers without children, or whose sheet is not found, are passed over.
void CUnitCtrl::ReserveChildLists(int row, bool awakened) {
  if (g_Grp == nullptr) return;
  const CMotionData& motions = units[row].motion;
  for (int m = 0; m < motions.GetMotionCount(); ++m) {
    const _MOTIONINFO* info = motions.GetMotion(m);
    for (int f = 0; info != nullptr && f <= info->lastFrame; ++f) {
      const _MOTIONFRAME* frame = motions.GetFrame(m, f);
      for (int l = 0; frame != nullptr && l < frame->layerCount; ++l) {
        const _MOTIONLAYER* layer = motions.GetLayer(*frame, l);
        if (layer == nullptr || layer->childCount <= 0) continue;
        const int sheet = GetFormSheet(row, layer->spriteCode, awakened);
        // The remainder is the frame within the sheet: sprite code 2005 means sheet offset 2,
        // frame 5.
        if (sheet >= 0) g_Grp->ReserveChildren(sheet, layer->spriteCode % kSheetCodeBase, layer->childCount);
      }
    }
  }
}

// Loads body, weapon and effect sheets into consecutive slots of the group: first, first + 1, then
// from first + 2. A negative effect count means the group already holds its effects, so only body
// and weapon are loaded.
void CUnitCtrl::LoadUnitSheets(int row, int group, int effects, bool awakenedForm) {
  _UNITDATA& u = units[row];
  const int id = u.unitId;
  const char* s = FormName(awakenedForm);
  const bool opponent = IsArenaOpponent(row);
  bool costume = false;
  if (opponent) {
    costume = oppCostume == 1;
    // Used up by this load, so the costume choice does not carry over to the next opponent.
    oppCostume = -1;
  } else if (!awakenedForm && id >= 0 && id < static_cast<int>(std::size(kHeroCostume))) {
    costume = g_Costume[kHeroCostume[id]] == kCostumeWorn;
  }
  char name[kNameMax];
  if (costume)
    std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_%s_1", id, id, s);
  else
    std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_%s", id, id, s);
  const int first = kImageGroupFirstSlot + kImageGroupSlots * group;
  // An opponent's body goes to a separate arena slot, so it does not replace the body that other
  // rows of the same group draw.
  LoadSheet(opponent ? kArenaBodySlot + group : first, name);
  LoadWeaponSheet(row, opponent ? kArenaWeaponSlot + group : first + 1, id, s);
  if (effects < 0) return;
  const int family = GetEffectSlot(id);
  // Sheets 0..E, but never past the group's 16 effect slots.
  const int count = std::min(effects + 1, kEffectSheetMax);
  // With E = 2 this loads sheets 0, 1 and 2 into first + 2 to first + 4. For family 11 in the
  // normal form the first name is unit/battle/battle11/battle_11_n_e_0.
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_%s_e_%d", family, family, s, i);
    LoadSheet(first + 2 + i, name);
  }
}

// Picks the sheet by the look of the worn item: the opponent's item in the arena, or the hero's
// equipped weapon. The awakened form, a unit with no item found and a row with no weapon folder
// use the unit's own sheet ending in _a.
void CUnitCtrl::LoadWeaponSheet(int row, int slot, int unitId, const char* form) {
  const _UNITDATA& u = units[row];
  const bool awakened = std::strcmp(form, "s") == 0;
  const char* folder = GetWeaponFolder(row);
  int look = -1;
  if (!awakened && IsArenaOpponent(row)) {
    if (oppWeaponItem != -1 && g_Invetory != nullptr) {
      const _ITEMDATA* item = g_Invetory->GetItemData(oppWeaponItem);
      if (item != nullptr) look = item->look;
    }
    // Cleared even when the item was not found, so the next opponent does not inherit it.
    oppWeaponItem = -1;
  } else if (!awakened && row < kHeroRows && u.defaultWeapon > 0 && g_UnitSlot != nullptr &&
             g_Invetory != nullptr && g_UnitSlot->GetUnitSlot(unitId) >= 0) {
    const _UNITSLOT* hero = g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(unitId));
    int at = g_UnitSlot->GetEquipItemSlot(*hero, kEquipWeapon);
    if (at < 0) at = EquipDefaultWeapon(unitId, u.defaultWeapon);
    const _ITEMDATA* item = at >= 0 ? g_Invetory->GetItemDataFromSlot(at) : nullptr;
    if (item != nullptr) look = item->look;
  }
  char name[kNameMax];
  if (look >= 0 && folder != nullptr)
    std::snprintf(name, sizeof name, "unit/battle/%s/%d", folder, look);
  else
    std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_%s_a", unitId, unitId, form);
  LoadSheet(slot, name);
}

// Returns the inventory slot of the weapon, or -1 if it cannot be added. An item already in the
// inventory is reused rather than added twice. The hero must have a unit slot and both globals
// must be set, as LoadWeaponSheet checks before calling.
int CUnitCtrl::EquipDefaultWeapon(int hero, int item) {
  int at = g_Invetory->GetItemSlot(item);
  if (at < 0) at = g_Invetory->InsertItem(item, 1, 0);
  if (at < 0) {
    engine::Log("LoadUnitData: the default weapon %d of hero %d cannot be given", item, hero);
    return -1;
  }
  _UNITSLOT* slot = g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero));
  // Both fields take the same inventory slot, so the copy agrees with the worn weapon.
  slot->equip[kEquipWeapon] = slot->equip[kEquipWeaponCopy] = at;
  if (g_GetHeroIdx == -1) HookRegistPacket(kPacketUpdateUnitInfo, hero);
  return at;
}

// Loads one sheet per step: 0 the body, 1 the weapon, from 2 on the effects. False means nothing
// is left or the unit has no awakened form or group. Step 0 must come first, because it stores the
// effect count that later steps compare with.
bool CUnitCtrl::LoadAwakenSheet(int row, int step) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr || u->unitId < 0 || u->hasAwakenedForm != 1 || u->imageGroup < 0) return false;
  const int id = u->unitId;
  const int first = kImageGroupFirstSlot + kImageGroupSlots * u->imageGroup + kAwakenedSlotOffset;
  char name[kNameMax];
  if (step == 0) {
    // With E = 3 the count is 4: steps 2 to 5 load effects 0 to 3, and step 6 returns false.
    m_AwakenEffects[row] =
        static_cast<int8_t>(std::min(GetNotOpenUnitEffectCnt(id, true) + 1, kEffectSheetMax));
    std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_s", id, id);
    LoadSheet(first, name);
    return true;
  }
  if (step == 1) {
    std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_s_a", id, id);
    LoadSheet(first + 1, name);
    return true;
  }
  const int effect = step - 2;
  if (effect >= m_AwakenEffects[row]) return false;
  const int family = GetEffectSlot(id);
  std::snprintf(name, sizeof name, "unit/battle/battle%d/battle_%d_s_e_%d", family, family, effect);
  LoadSheet(first + 2 + effect, name);
  return true;
}

// Repeats the checks of LoadAwakenSheet, because callers also arrive here when that method refused
// the unit at step 0; such a unit must not be marked as having the sheets.
void CUnitCtrl::FinishAwakenSheets(int row) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr || u->unitId < 0 || u->hasAwakenedForm != 1 || u->imageGroup < 0) return;
  u->hasAwakenSheets = 1;
  ReserveChildLists(row, true);
}

// Loads everything in one call, starting from step 0 even if the row was partly loaded through the
// queue.
void CUnitCtrl::LoadAwakenSheets(int row) {
  if (!ValidRow(row)) return;
  for (int step = 0; LoadAwakenSheet(row, step); ++step) {
  }
  // Takes the row out of the queue, so LoadNextAwakenSheet does not load the same sheets again.
  m_AwakenStep[row] = -1;
  FinishAwakenSheets(row);
}

// Marks the row for loading from step 0. A row already loaded or in progress is left alone, so
// repeated calls do not restart it.
void CUnitCtrl::QueueAwakenSheets(int row) {
  const _UNITDATA* u = GetUnit(row);
  if (u == nullptr || u->hasAwakenSheets != 0 || m_AwakenStep[row] >= 0) return;
  m_AwakenStep[row] = 0;
}

// Loads at most one sheet per call, lowest queued row first, which spreads the work over many
// calls. True means a sheet was loaded; false means no row is waiting any more.
bool CUnitCtrl::LoadNextAwakenSheet() {
  for (int row = 0; row < kUnitMax; ++row) {
    if (m_AwakenStep[row] < 0) continue;
    if (LoadAwakenSheet(row, m_AwakenStep[row])) {
      ++m_AwakenStep[row];
      return true;
    }
    // The row has no step left: it leaves the queue, and the loop goes on to the next queued row
    // within the same call.
    m_AwakenStep[row] = -1;
    FinishAwakenSheets(row);
  }
  return false;
}
