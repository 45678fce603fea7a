// Reading progress files 1 to 8 back: every entry is checked before any reaches the game, so a
// cut or damaged file changes nothing, and a missing file gives the defaults of a new player.
#include <climits>
#include <cstring>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "save/CFileManager.h"
#include "save/SaveLayouts.h"
#include "save/SaveState.h"

namespace {

// Inventory file entries.
constexpr int kHeroEntries = 18;
// The offsets below chain from this one, each block starting where the previous ends: 20 heroes of
// 18 entries put the hero count at 360.
constexpr int kHeroCountEntry = kRosterMax * kHeroEntries;  // 360
constexpr int kItemCountEntry = kHeroCountEntry + 1;
constexpr int kItemBase = kItemCountEntry + 1;  // 362
constexpr int kItemEntries = 7;
// Options start after the complete item block: 362 + 400 * 7 = 3162.
constexpr int kOptionBase = kItemBase + kInvenSlotMax * kItemEntries;  // 3162
// Each option place takes three entries, jewel, value and type, so eight places make 24 per item.
constexpr int kOptionEntries = kOptionPlaces * 3;
constexpr int kGoldEntry = kOptionBase + kInvenSlotMax * kOptionEntries;  // 12762
constexpr int kJewelEntry = kGoldEntry + 1;
constexpr int kPosBuffEntry = kJewelEntry + 1;
// A changed size moves all later offsets, and this stops the build until the layout is
// reconsidered. The same total stands in kLayoutEntries and kSaveEntriesMax, and entries beyond
// the latter would read as 0.
static_assert(kPosBuffEntry + kPositionBuffCount == 12768, "the inventory file's layout");

// Within a hero's 18 entries.
constexpr int kHeroAwaken = 0;
// Equipment fills entries 1 to 10, so kEquipEntries and the offsets from kHeroExp on must change
// together.
constexpr int kHeroEquip = 1;
constexpr int kHeroExp = 11;
constexpr int kHeroHp = 12;
constexpr int kHeroId = 13;
constexpr int kHeroWeapon = 14;
constexpr int kHeroLevel = 15;
constexpr int kHeroMaxHp = 16;
constexpr int kHeroLoadSlot = 17;

constexpr int kCostumeStateMax = 5;
constexpr int kHeroIdMax = INT16_MAX;  // the arena's hero summary holds ids in 16 bits
constexpr int kDefaultLevel = 1;

// The default clears of a new player: the first stage of the first dungeon of each list.
constexpr int kDefaultTitleClears[] = {0, 25, 50};
// Each is a title index above times the five stages of a group: 25 * 5 = 125 and 50 * 5 = 250.
constexpr int kDefaultStageClears[] = {0, 125, 250};

// SaveEntries::Int keeps only the low 32 bits, so without this check 4294967297 would be applied
// as 1.
bool IsInt32(int64_t v) {
  return InRange(v, INT32_MIN, INT32_MAX);
}

void SetGuarded(_ENUMBER* n, int v) {
  CEncryption enc;  // holds no state: the global one may not be made yet in a test
  if (g_Enc != nullptr)
    g_Enc->SetValue(n, v);
  else
    enc.SetValue(n, v);
}

// Covers unused slots too, because ApplyInventory copies every slot whatever the counts say. It
// stops at the first bad entry and changes no state.
const char* CheckInventory(const SaveEntries& e) {
  // A count may equal the maximum, unlike the slot indexes below, which end one short of it.
  if (!InRange(e.Get(kHeroCountEntry), 0, kRosterMax)) return "hero count out of range";
  if (!InRange(e.Get(kItemCountEntry), 0, kInvenSlotMax)) return "inventory count out of range";
  for (int h = 0; h < kRosterMax; ++h) {
    const int base = h * kHeroEntries;
    for (int k = 0; k < kHeroEntries; ++k)
      if (!IsInt32(e.Get(base + k))) return "hero field out of range";
    // Equipment entries are inventory slot indexes, 0 to 399, with -1 also accepted.
    for (int q = 0; q < kEquipEntries; ++q)
      if (!InRange(e.Get(base + kHeroEquip + q), -1, kInvenSlotMax - 1)) return "equipment slot out of range";
    if (!InRange(e.Get(base + kHeroAwaken), 0, kAwakenMax)) return "awakening out of range";
  }
  // Without the item table (a check outside the game) kinds are only held to the 32-bit range.
  const int64_t kinds = g_Invetory != nullptr ? g_Invetory->GetItemTableCount() : INT32_MAX;
  for (int i = 0; i < kInvenSlotMax; ++i) {
    const int base = kItemBase + i * kItemEntries;
    const int64_t kind = e.Get(base);
    // Negative kinds pass, while the upper bound is exclusive because a kind must lie inside the
    // item table.
    if (!IsInt32(kind) || kind >= kinds) return "item kind out of range";
    // Stops before entry 6, the acquisition time, which may exceed the signed 32-bit range and has
    // its own check below.
    for (int k = 1; k < kItemEntries - 1; ++k)
      if (!IsInt32(e.Get(base + k))) return "item field out of range";
    // The grade is held to its range only for a slot with a kind of 0 or more; otherwise any
    // 32-bit number passes.
    if (kind >= 0 && !InRange(e.Get(base + 3), 0, kGradeCount - 1)) return "item grade out of range";
    if (!InRange(e.Get(base + 5), 0, UINT8_MAX)) return "new-item flag out of range";
    if (!InRange(e.Get(base + 6), 0, UINT32_MAX)) return "acquisition time out of range";
    // Slot 1, for example, has its options from 3162 + 24 = 3186.
    const int opt = kOptionBase + i * kOptionEntries;
    for (int j = 0; j < kOptionPlaces; ++j) {
      if (!IsInt32(e.Get(opt + j * 3)) || !IsInt32(e.Get(opt + j * 3 + 1)))
        return "option value out of range";
      // The third entry of each place is stored in 8 bits, so a larger number would be cut to
      // another id.
      if (!InRange(e.Get(opt + j * 3 + 2), 0, UINT8_MAX)) return "option id out of range";
    }
  }
  // Runs over gold, jewel and the position buffs, entries 12762 to 12767, which share one message.
  for (int k = kGoldEntry; k < kPosBuffEntry + kPositionBuffCount; ++k)
    if (!IsInt32(e.Get(k))) return "balance out of range";
  return nullptr;
}

// The party ids come first, then the party size at entry kPartyMax, then the costumes, as PutParty
// writes them.
const char* CheckParty(const SaveEntries& e) {
  for (int i = 0; i < kPartyMax; ++i)
    if (!InRange(e.Get(i), -1, kHeroIdMax)) return "party id out of range";
  if (!InRange(e.Get(kPartyMax), 0, kPartyMax)) return "party size out of range";
  for (int i = 0; i < kCostumeCount; ++i)
    if (!InRange(e.Get(kPartyMax + 1 + i), 0, kCostumeStateMax)) return "costume out of range";
  return nullptr;
}

// Relies on CheckInventory having passed, since the narrowing casts here check nothing. Both
// objects must exist before the first assignment, so the roster is not replaced without the
// inventory its equipment indexes point into.
void ApplyInventory(const SaveEntries& e) {
  if (g_UnitSlot == nullptr || g_Invetory == nullptr) {
    engine::Log("save: inventory_sav read before the roster exists, not applied");
    return;
  }
  CUnitSlot& units = *g_UnitSlot;
  for (int h = 0; h < kRosterMax; ++h) {
    const int base = h * kHeroEntries;
    _UNITSLOT& s = units.slot[h];
    s.awaken = e.Int(base + kHeroAwaken);
    for (int q = 0; q < kEquipEntries; ++q) s.equip[q] = e.Int(base + kHeroEquip + q);
    s.exp = e.Int(base + kHeroExp);
    s.hp = e.Int(base + kHeroHp);
    s.hero = e.Int(base + kHeroId);
    s.weaponKind = e.Int(base + kHeroWeapon);
    s.level = e.Int(base + kHeroLevel);
    s.maxHp = e.Int(base + kHeroMaxHp);
    s.loadSlot = e.Int(base + kHeroLoadSlot);
  }
  units.count = e.Int(kHeroCountEntry);
  CInventory& inv = *g_Invetory;
  inv.slotCount = e.Int(kItemCountEntry);
  for (int i = 0; i < kInvenSlotMax; ++i) {
    _INVENSLOT& s = inv.m_Slot[i];
    const int base = kItemBase + i * kItemEntries;
    s.item = e.Int(base);
    s.upgrade = e.Int(base + 1);
    s.enforceExp = e.Int(base + 2);
    s.grade = e.Int(base + 3);
    s.count = e.Int(base + 4);
    s.isNew = static_cast<uint8_t>(e.Get(base + 5));
    s.insertTime = static_cast<uint32_t>(e.Get(base + 6));
    const int opt = kOptionBase + i * kOptionEntries;
    for (int j = 0; j < kOptionPlaces; ++j) {
      s.jewel[j] = e.Int(opt + j * 3);
      s.optValue[j] = e.Int(opt + j * 3 + 1);
      s.optType[j] = static_cast<uint8_t>(e.Get(opt + j * 3 + 2));
    }
  }
  // The balances go through SetGuarded so that GuardedValue can read them back at the next save.
  SetGuarded(&g_GOLD, e.Int(kGoldEntry));
  SetGuarded(&g_Jewel, e.Int(kJewelEntry));
  for (int b = 0; b < kPositionBuffCount; ++b) units.posBuff[b] = e.Int(kPosBuffEntry + b);
}

// The entry index k runs on across the tables: if the first held 10 missions, the second would
// start at entry 20. The tables' current sizes thus decide which pair goes where.
void ApplyMissions(const SaveEntries& e) {
  int k = 0;
  for (int t = 0; t < kSavedMissionTables; ++t) {
    int count = 0;
    _LOBBYMISSION* table = GetSavedMissionTable(t, &count);
    for (int i = 0; i < count; ++i, k += 2) {
      table[i].lmProgress = e.Int(k);
      table[i].lmState = e.Int(k + 1);
    }
  }
  engine::Log("LOAD MISSION");
}

// Both arrays are cleared first, so marks from earlier state do not survive beside the three
// default dungeons.
void ApplyDungeonDefaults() {
  std::memset(g_DugeonClear, 0, sizeof g_DugeonClear);
  std::memset(g_DugeonTitleClear, 0, sizeof g_DugeonTitleClear);
  for (int i : kDefaultTitleClears) g_DugeonTitleClear[i] = 1;
  for (int i : kDefaultStageClears) g_DugeonClear[i] = 1;
}

}  // namespace

const char* CheckSaveEntries(int file, const SaveEntries& e) {
  const int need = GetSaveLayoutEntries(file);
  // Only a shortage is refused; extra entries at the end are accepted and ignored. This comes
  // first because Get returns 0 for an absent entry, which many of the range checks would accept.
  if (e.count < need) return "too few entries";
  switch (file) {
    case kFileDungeon:
      // Clear marks are stored in 8 bits, so 256 would otherwise turn into 0, an uncleared stage.
      for (int k = 0; k < need; ++k)
        if (!InRange(e.Get(k), 0, UINT8_MAX)) return "clear mark out of range";
      return nullptr;
    case kFileInventory:
      return CheckInventory(e);
    case kFileInvenCount:
      return InRange(e.Get(0), 0, kInvenSlotMax) ? nullptr : "slot count out of range";
    case kFileParty:
      return CheckParty(e);
    case kFileTimeInfo:
      return CheckTimeInfoEntries(e);
    // The remaining layouts hold plain 32-bit numbers, so fitting the field is all that is asked
    // of them.
    default:
      for (int k = 0; k < need; ++k)
        if (!IsInt32(e.Get(k))) return "entry out of range";
      return nullptr;
  }
}

// Does not check again: call it only after CheckSaveEntries returned null for the same file and
// entries.
void ApplySaveEntries(int file, const SaveEntries& e, CFileManager* manager) {
  switch (file) {
    case kFileStageOpen:
      for (int i = 0; i < kStoryChapterCount; ++i) {
        g_StoryModeOpen[i] = e.Int(2 * i);
        g_StoryModeUse[i] = e.Int(2 * i + 1);
      }
      break;
    case kFileDungeon:
      for (int i = 0; i < kDungeonClearSize; ++i) g_DugeonClear[i] = static_cast<uint8_t>(e.Get(i));
      for (int i = 0; i < kDungeonTitleClearSize; ++i)
        g_DugeonTitleClear[i] = static_cast<uint8_t>(e.Get(kDungeonClearSize + i));
      break;
    case kFileLevel:
      if (g_UnitSlot != nullptr) {
        g_UnitSlot->accountLevel = e.Int(0);
        g_UnitSlot->accountExp = e.Int(1);
      }
      break;
    case kFileInventory:
      ApplyInventory(e);
      break;
    case kFileInvenCount:
      if (g_UnitSlot != nullptr) g_UnitSlot->invenSlots = e.Int(0);
      break;
    case kFileParty:
      // The party lives in the roster object and is skipped without one, whereas the costumes are
      // a global array and are applied either way.
      if (g_UnitSlot != nullptr) {
        for (int i = 0; i < kPartyMax; ++i) g_UnitSlot->party[i] = e.Int(i);
        g_UnitSlot->partyCount = e.Int(kPartyMax);
      }
      for (int i = 0; i < kCostumeCount; ++i) g_Costume[i] = e.Int(kPartyMax + 1 + i);
      break;
    case kFileTutorial:
      // Any number other than 1 becomes 0, so the flag holds just these two values.
      g_FirstStart = e.Get(0) == 1 ? 1 : 0;
      engine::Log("LOAD_TUTURIAL->%d", g_FirstStart);
      break;
    case kFileMission:
      ApplyMissions(e);
      break;
    case kFileTimeInfo:
      ApplyTimeInfoEntries(e);
      // Set here and in ApplySaveDefaults, so a missing timer file does not leave the flag unset.
      if (manager != nullptr) manager->m_bTimeLoaded = 1;
      break;
    default:
      break;
  }
}

// Gives values only to the files that have a default. The roster's are skipped while it does not
// exist, and the manager may be null, in which case the time flag is left alone.
void ApplySaveDefaults(int file, CFileManager* manager) {
  switch (file) {
    case kFileDungeon:
      ApplyDungeonDefaults();
      break;
    case kFileLevel:
      if (g_UnitSlot != nullptr) {
        g_UnitSlot->accountLevel = kDefaultLevel;
        g_UnitSlot->accountExp = 0;
      }
      break;
    case kFileInvenCount:
      if (g_UnitSlot != nullptr) g_UnitSlot->invenSlots = kStartInvenSlots;
      break;
    case kFileTutorial:
      g_FirstStart = 1;
      break;
    case kFileTimeInfo:
      // The countdowns stay as they started; the frame loop may tick them from now on.
      if (manager != nullptr) manager->m_bTimeLoaded = 1;
      break;
    default:
      // Files 1, 4, 6 and 8: the state stays as it is.
      break;
  }
}
