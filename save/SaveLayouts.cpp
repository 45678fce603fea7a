// Building the texts of progress files 1 to 8 from the game's state, entry by entry in the order
// the loaders read them back.
#include "save/SaveLayouts.h"

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "save/CFileManager.h"
#include "save/SaveState.h"

namespace {

// BuildSaveText picks one file's layout and streams the game's global state as numbers through a
// SaveTextWriter, whose overflow is checked once at the end. Entries carry no names: the loader
// finds each by its position, so the order of the Put calls is the file format. Adding, dropping
// or moving one needs the same change in the loader's offsets and in this table of entry counts,
// which is indexed by file number.
constexpr int kLayoutEntries[kSaveFileCount] = {0, 8, 450, 2, 12768, 1, 9, 1, 66, 0, 69, 2, 0, 0, 0};
constexpr int kClearBlocks = 3;
constexpr int kClearBlockGroups = 25;
constexpr int kClearGroup = 5;

// Counterpart of the loader's SetGuarded: the text gets the plain number that GetValue returns,
// not the fields of the _ENUMBER.
int GuardedValue(const _ENUMBER* n) {
  CEncryption enc;  // holds no state: the global one may not be made yet in a test or a check
  return g_Enc != nullptr ? g_Enc->GetValue(n) : enc.GetValue(n);
}

void PutStageOpen(SaveTextWriter& w) {
  for (int i = 0; i < kStoryChapterCount; ++i) {
    w.Put(g_StoryModeOpen[i]);
    w.Put(g_StoryModeUse[i]);
  }
}

// The three loops visit the marks in rising index order, for example block 1, group 0, place 0 is
// (1 * 25 + 0) * 5 + 0 = 125. They write 375 marks, and the title marks follow, so the loader's
// kDungeonClearSize must match that number.
void PutDungeon(SaveTextWriter& w) {
  for (int block = 0; block < kClearBlocks; ++block)
    for (int group = 0; group < kClearBlockGroups; ++group)
      for (int i = 0; i < kClearGroup; ++i)
        w.Put(g_DugeonClear[(block * kClearBlockGroups + group) * kClearGroup + i]);
  for (uint8_t mark : g_DugeonTitleClear) w.Put(mark);
}

// One hero is 18 entries: awaken, ten equipment entries and seven more, in the order of the
// loader's kHero constants.
void PutHero(SaveTextWriter& w, const _UNITSLOT& s) {
  w.Put(s.awaken);
  for (int32_t e : s.equip) w.Put(e);
  w.Put(s.exp);
  w.Put(s.hp);
  w.Put(s.hero);
  w.Put(s.weaponKind);
  w.Put(s.level);
  w.Put(s.maxHp);
  w.Put(s.loadSlot);
}

// All roster and item slots are written, used or not, so that offsets stay fixed: heroes from 0,
// the two counts at 360 and 361, items from 362, options from 3162, balances at 12762 and 12763,
// position buffs from 12764.
void PutInventory(SaveTextWriter& w) {
  const CUnitSlot& units = *g_UnitSlot;
  const CInventory& inv = *g_Invetory;
  for (const _UNITSLOT& s : units.slot) PutHero(w, s);
  w.Put(units.count);
  w.Put(inv.slotCount);
  for (const _INVENSLOT& s : inv.m_Slot) {
    w.Put(s.item);
    w.Put(s.upgrade);
    w.Put(s.enforceExp);
    w.Put(s.grade);
    w.Put(s.count);
    w.Put(s.isNew);
    w.Put(static_cast<int64_t>(s.insertTime));
  }
  // Options need a second pass because the loader expects the whole item block before the first
  // option.
  for (const _INVENSLOT& s : inv.m_Slot) {
    for (int j = 0; j < kOptionPlaces; ++j) {
      w.Put(s.jewel[j]);
      w.Put(s.optValue[j]);
      w.Put(s.optType[j]);
    }
  }
  w.Put(GuardedValue(&g_GOLD));
  w.Put(GuardedValue(&g_Jewel));
  for (int b : units.posBuff) w.Put(b);
}

void PutParty(SaveTextWriter& w) {
  for (int p : g_UnitSlot->party) w.Put(p);
  w.Put(g_UnitSlot->partyCount);
  for (int c : g_Costume) w.Put(c);
}

// No table sizes are stored, so a table that grows or shrinks shifts every pair after it.
void PutMissions(SaveTextWriter& w) {
  for (int t = 0; t < kSavedMissionTables; ++t) {
    int count = 0;
    const _LOBBYMISSION* table = GetSavedMissionTable(t, &count);
    for (int i = 0; i < count; ++i) {
      w.Put(table[i].lmProgress);
      w.Put(table[i].lmState);
    }
  }
}

bool NeedsRoster(int file) {
  return file == kFileLevel || file == kFileInventory || file == kFileInvenCount || file == kFileParty;
}

}  // namespace

// The order of kTables is the order in the mission file. An index outside it gives null and a
// count of 0, so a loop over the result does nothing.
_LOBBYMISSION* GetSavedMissionTable(int t, int* count) {
  static const int kTables[kSavedMissionTables] = {kDayMissionTable, kRelayMissionTable,
                                                   kAchieveMissionTable};
  *count = 0;
  return t >= 0 && t < kSavedMissionTables ? GetLobbyMissionTable(kTables[t], count) : nullptr;
}

int GetSaveLayoutEntries(int file) {
  return file >= 0 && file < kSaveFileCount ? kLayoutEntries[file] : 0;
}

int BuildSaveText(int file, const CFileManager& manager, char* buffer, size_t capacity) {
  // Even an empty text needs one byte for its NUL, so this comes before the first write to the
  // buffer.
  if (capacity == 0) return -1;
  buffer[0] = '\0';
  // Writing a file from a roster or an inventory that does not exist would wipe the saved one.
  if ((NeedsRoster(file) && g_UnitSlot == nullptr) || (file == kFileInventory && g_Invetory == nullptr)) {
    engine::Log("save: %s not written, its state is not loaded", GetSaveFileName(file));
    return -1;
  }
  SaveTextWriter w(buffer, capacity);
  switch (file) {
    case kFileStageOpen:
      PutStageOpen(w);
      break;
    case kFileDungeon:
      PutDungeon(w);
      break;
    case kFileLevel:
      w.Put(g_UnitSlot->accountLevel);
      w.Put(g_UnitSlot->accountExp);
      break;
    case kFileInventory:
      PutInventory(w);
      break;
    case kFileInvenCount:
      w.Put(g_UnitSlot->invenSlots);
      break;
    case kFileParty:
      PutParty(w);
      break;
    case kFileTutorial:
      w.Put(g_FirstStart);
      engine::Log("SAVE_TUTURIAL->%d", g_FirstStart);
      break;
    case kFileMission:
      PutMissions(w);
      engine::Log("SAVE MISSION");
      break;
    case kFileTimeInfo:
      // This builder returns its own length or -1 and so bypasses the overflow check below.
      return BuildTimeInfoText(buffer, capacity);
    case kFileDay:
      w.Put(manager.m_SaveMonth);
      w.Put(manager.m_SaveDay);
      break;
    default:
      return -1;
  }
  // Put ignores everything after the first number that does not fit, so the buffer still holds the
  // leading entries here and callers must go by the -1, not by the text.
  if (w.Overflow()) {
    engine::Log("save: the text of %s does not fit its buffer", GetSaveFileName(file));
    return -1;
  }
  return static_cast<int>(w.Length());
}
