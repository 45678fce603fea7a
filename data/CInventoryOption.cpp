// Grades, options and jewel places of inventory items: the rolls, the option values and the
// item names.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/CInventory.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"

namespace {

// Rolls grades and options and turns the stored option values into stats. BuildOptionTable turns
// the weights into running sums, and RollOption searches them for a random number. AddItemOption,
// UpgradeItemOption and AddJewelOption take the group from GroupOf, write a type and a value by
// grade into the slot, and call CheckFieldSave. GetItemOption later scales that raw value by type.
// The table must be built before the first roll: until then every group has 0 entries and rolls
// give kNoOption.
struct OptionWeight {
  uint8_t type;
  int weight;
};

// Option groups by equipment position: (type, weight) out of 10000. Group 0 rolls nothing.
// Groups 2..5 add up to 9999: the last roll of the range gives no option.
constexpr OptionWeight kGroupWeapon[] = {{0, 2206}, {4, 1471}, {5, 1471}, {3, 1471}, {1, 1029},
                                         {2, 735},  {7, 735},  {8, 735},  {6, 147}};
constexpr OptionWeight kGroupArmour[] = {{4, 2857}, {5, 2857}, {3, 2857}, {1, 714}, {9, 714}};
constexpr OptionWeight kGroupAccessory[] = {{0, 3750}, {4, 3750}, {1, 1250}, {2, 1250}};
constexpr OptionWeight kGroupJewel9[] = {{0, 10000}};
constexpr OptionWeight kGroupJewel10[] = {{5, 10000}};
constexpr OptionWeight kGroupJewel11[] = {{4, 10000}};
constexpr OptionWeight kGroupJewel12[] = {{1, 10000}};

// The value written into a rolled option, by grade.
constexpr int kOptionValueOfGrade[kGradeCount] = {5, 7, 15, 20, 25};
// Jewel places, by grade.
constexpr int kJewelPlacesOfGrade[kGradeCount] = {0, 0, 1, 2, 3};
constexpr int kJewelBaseOptions = 2;

// Keeps a stored grade usable as a table index: -1 reads as 0 and 6 reads as 4.
int ClampGrade(int grade) {
  return std::clamp(grade, 0, kGradeCount - 1);
}

float Clamp(double v, double lo, double hi) {
  return static_cast<float>(std::clamp(v, lo, hi));
}

}  // namespace

// Number of upgrade levels by grade, counting level 0. The top level is one less: 4 for grade 0, 9
// for grade 4.
const int g_EnforceGrade[kGradeTableSize] = {5, 6, 7, 8, 10};

void CInventory::BuildOptionTable() {
  struct Group {
    const OptionWeight* entries;
    int count;
  };
  // Taking the array by reference keeps its length, so std::size counts the entries.
  auto group = [](const auto& table) { return Group{table, static_cast<int>(std::size(table))}; };
  const Group groups[kOptionGroupCount] = {
      {nullptr, 0},           group(kGroupWeapon), group(kGroupArmour),    group(kGroupArmour),
      group(kGroupArmour),    group(kGroupArmour), group(kGroupAccessory), group(kGroupAccessory),
      group(kGroupAccessory), group(kGroupJewel9), group(kGroupJewel10),   group(kGroupJewel11),
      group(kGroupJewel12)};
  for (int g = 0; g < kOptionGroupCount; ++g) {
    int sum = 0;
    m_OptionEntries[g] = groups[g].count;
    for (int i = 0; i < groups[g].count; ++i) {
      // Each threshold is the sum of the weights so far. The weapon group gives 2206, 3677, 5148
      // and so on up to 10000, so a roll of 3000 falls to the second entry, type 4.
      sum += groups[g].entries[i].weight;
      m_OptionType[g][i] = groups[g].entries[i].type;
      m_OptionThreshold[g][i] = sum;
    }
  }
}

// Ranges by roll: 1 gives 0..2, 2 gives 0..3, 3 gives 1..3, 4 gives 2..3 and 5 gives 0..4. Other
// numbers give grade 0 without drawing a random number.
int CInventory::RollGrade(int gradeRoll) {
  switch (gradeRoll) {
    case 1:
      return static_cast<int>(lrand48() % 3);
    case 2:
      return static_cast<int>(lrand48() % 4);
    case 3:
      return static_cast<int>(lrand48() % 3) + 1;
    case 4:
      return static_cast<int>(lrand48() % 2) + 2;
    case 5:
      return static_cast<int>(lrand48() % 5);
    default:
      return 0;
  }
}

uint8_t CInventory::RollOption(int group) const {
  // Drawn before the group is checked, so an invalid group also uses up one number of the random
  // sequence.
  const int t = static_cast<int>(lrand48() % kOptionRollRange);
  if (group < 0 || group >= kOptionGroupCount) return kNoOption;
  // The first threshold above t wins. The comparison is strict because t starts at 0: in the
  // weapon group 2205 is still the first entry and 2206 the second.
  for (int i = 0; i < m_OptionEntries[group]; ++i)
    if (m_OptionThreshold[group][i] > t) return m_OptionType[group][i];
  return kNoOption;
}

int CInventory::GroupOf(int slot) const {
  const _ITEMDATA* item = GetItemDataFromSlot(slot);
  // The position comes from the file: one outside the groups rolls nothing.
  return item != nullptr && item->equipPos >= 0 && item->equipPos < kOptionGroupCount ? item->equipPos : 0;
}

int CInventory::GetOptionValueOfGrade(int grade) {
  return kOptionValueOfGrade[ClampGrade(grade)];
}

// Equipment gets its first base option at grade 2: grades 2, 3 and 4 give 1, 2 and 3. Jewels get
// two at any grade above 0.
int CInventory::GetBaseOptionCount(int kind, int grade) {
  if (grade <= 0) return 0;
  if (kind == kItemKindJewel) return kJewelBaseOptions;
  if (kind == kItemKindEquip) return std::min(grade - 1, kOptionPlaces);
  return 0;
}

float CInventory::GetUpgradeFactor(int upgrade) {
  return std::pow(1.1f, static_cast<float>(upgrade));
}

bool CInventory::IsMaxUpgrade(int slot) const {
  const _INVENSLOT* s = GetSlot(slot);
  // A level above the top one also counts as the maximum.
  return s != nullptr && s->upgrade >= g_EnforceGrade[ClampGrade(s->grade)] - 1;
}

float CInventory::GetItemOption(int slot, int place) const {
  const _ITEMDATA* item = GetItemDataFromSlot(slot);
  if (item == nullptr || place < 0 || place >= kOptionPlaces) return 0.0f;
  const double v = m_Slot[slot].optValue[place];
  const double b = item->optionBase;
  switch (m_Slot[slot].optType[place]) {
    case 0:
      // With a base of 10 and a value of 5 this is 45. The limits hold small products at 6 and
      // large ones at 225.
      return Clamp(b * v * 0.9, 6, 225);
    case 1: {
      // Every value a grade writes (25 at most) gives 1 here, and the arena records carry it.
      const double x = v * 0.2;
      return x < 6 ? 1.0f : x > 225 ? 5.0f : static_cast<float>(x);
    }
    case 2:
      return Clamp(v * 0.3, 2, 8);
    case 3:
    case 4:
      return Clamp(b * v * 0.5, 4, 125);
    case 5:
      // The cast drops any fraction of the base. Starting from 2.0 makes the whole product a
      // double, so it cannot overflow an int.
      return Clamp(2.0 * static_cast<long long>(item->optionBase) * m_Slot[slot].optValue[place], 14, 500);
    case 6:
      return Clamp(v * 0.2, 3, 10);
    case 7:
    case 8:
    case 9:
      // The values 5 to 25 written by grade give 1 to 5 here.
      return Clamp(v * 0.2, 1, 5);
    default:
      return 0.0f;
  }
}

// Fills the gaps among the base places and leaves options already there alone. Grade 3 equipment
// has places 0 and 1, each given the value 20. A roll without a result leaves its place empty, so
// a later call tries it again.
void CInventory::AddItemOption(int slot) {
  const _ITEMDATA* item = GetItemDataFromSlot(slot);
  if (item == nullptr) return;
  _INVENSLOT& s = m_Slot[slot];
  const int n = GetBaseOptionCount(item->kind, s.grade);
  for (int place = 0; place < n; ++place) {
    if (s.optType[place] != kNoOption) continue;
    const uint8_t type = RollOption(GroupOf(slot));
    if (type == kNoOption) continue;
    s.optType[place] = type;
    s.optValue[place] = GetOptionValueOfGrade(s.grade);
  }
  CheckFieldSave();
}

void CInventory::UpgradeItemOption(int slot) {
  const _ITEMDATA* item = GetItemDataFromSlot(slot);
  if (item == nullptr) return;
  _INVENSLOT& s = m_Slot[slot];
  // The grade has been raised: the new base option goes right after the ones already there,
  // and what followed moves up one place (the last place is lost).
  const int place = GetBaseOptionCount(item->kind, s.grade) - 1;
  // Nothing to add for kinds without base options, or for equipment below grade 2.
  if (place < 0) return;
  // Runs from the end down so that each option is copied before its place is overwritten. Raising
  // equipment to grade 3 puts the new option at place 1, and the old place 1 moves to 2.
  for (int k = kOptionPlaces - 1; k > place; --k) {
    s.optType[k] = s.optType[k - 1];
    s.optValue[k] = s.optValue[k - 1];
  }
  s.optType[place] = RollOption(GroupOf(slot));
  // The place still holds the value of the option that moved up, so a failed roll must clear it.
  s.optValue[place] = s.optType[place] != kNoOption ? GetOptionValueOfGrade(s.grade) : 0;
  CheckFieldSave();
}

// One roll for the first free place. The group comes from the slot's own item and the second
// argument is not used. A failed roll leaves the place free and does not go on to the next one.
void CInventory::AddJewelOption(int slot, int) {
  if (GetItemDataFromSlot(slot) == nullptr) return;
  _INVENSLOT& s = m_Slot[slot];
  for (int place = 0; place < kOptionPlaces; ++place) {
    if (s.optType[place] != kNoOption) continue;
    s.optType[place] = RollOption(GroupOf(slot));
    if (s.optType[place] != kNoOption) s.optValue[place] = GetOptionValueOfGrade(s.grade);
    CheckFieldSave();
    return;
  }
  // Every place is taken: nothing to add.
}

int CInventory::GetTotalJewelSlot(int slot) const {
  const _INVENSLOT* s = GetSlot(slot);
  return s != nullptr && s->item >= 0 ? kJewelPlacesOfGrade[ClampGrade(s->grade)] : 0;
}

// Returns the first place holding -1, looking at all eight. The number of places the grade allows
// is not applied here; GetTotalJewelSlot gives it.
int CInventory::CheckJewelSlot(int slot) const {
  const _INVENSLOT* s = GetSlot(slot);
  if (s == nullptr || s->item < 0) return -1;
  for (int place = 0; place < kJewelPlaces; ++place)
    if (s->jewel[place] == -1) return place;
  return -1;
}

// The text lives in one buffer of the inventory, so the next call overwrites it. Copy it to keep
// two names at once.
const char* CInventory::GetItemName(int slot, bool withGrade) {
  const _ITEMDATA* item = GetItemDataFromSlot(slot);
  if (item == nullptr) {
    m_NameBuffer[0] = '\0';
    return m_NameBuffer;
  }
  // The precision stops the read after kItemNameSize - 1 characters, even if the name has no
  // terminator.
  std::snprintf(m_NameBuffer, sizeof m_NameBuffer, "%s%.*s", withGrade ? "   " : "", kItemNameSize - 1,
                item->name);
  return m_NameBuffer;
}
