// The random box rules: tiers, candidates with their fallback, grades and the draw of one item.
#include "shop/ShopRandom.h"

#include <algorithm>
#include <cstdlib>

#include "data/CInventory.h"
#include "shop/ShopCards.h"

namespace {

constexpr int kTierRollRange = 100;
constexpr int kGradeRollRange = 10000;
constexpr int kLowRollBelow = 20, kHighRollAbove = 80;
constexpr int kTierTop = 9;  // from this t the high roll gives the top tier
constexpr int kWeaponPos = 1;
constexpr int kArmourFirst = 2, kArmourLast = 5;
constexpr int kAccessoryFirst = 6, kAccessoryLast = 8;
constexpr int kLastEquipPos = 8;

// The upper ends of grades 1, 2 and 3 (anything above gives grade 4) by box kind; kind 5 starts
// one grade lower.
struct GradeRow {
  int below1, upTo2, upTo3;
};
constexpr GradeRow kWeaponGrades{6604, 9433, 9905};
constexpr GradeRow kArmourGrades{5814, 9301, 9882};
constexpr GradeRow kAccessoryGrades{6369, 9340, 9892};
constexpr GradeRow kAnyGrades{7330, 9423, 9947};

int GradeFromRow(const GradeRow& row, int d, int lowest) {
  if (d < row.below1) return lowest;
  if (d <= row.upTo2) return lowest + 1;
  if (d <= row.upTo3) return lowest + 2;
  return lowest + 3;
}

bool IsEquipment(const _ITEMDATA& item) {
  return item.kind == 0 || item.kind == kItemKindEquip;
}

}  // namespace

int GetRollTier(int accountLevel, int r) {
  const int t = std::max(accountLevel, 0) / 10;
  if (r < kLowRollBelow) return std::max(t, 1);
  if (r <= kHighRollAbove) return t + 1;
  return t >= kTierTop ? kShopTierMax : t + 2;
}

int GetBoxTier(int accountLevel, int r, int kind, bool single) {
  int tier = GetRollTier(accountLevel, r);
  if (single && kind == kBoxAccessory && tier % 2 == 1) ++tier;
  return std::clamp(tier, kShopTierMin, kShopTierMax);
}

bool FitsBoxKind(int kind, int equipPos) {
  switch (kind) {
    case 0:
    case 2:
      return equipPos == kWeaponPos;
    case 1:
    case 3:
      return equipPos >= kArmourFirst && equipPos <= kArmourLast;
    case 4:
      return equipPos >= kAccessoryFirst && equipPos <= kAccessoryLast;
    case 5:
      return equipPos >= kWeaponPos && equipPos <= kLastEquipPos;
    default:
      return false;
  }
}

int CountCandidates(const CInventory& inventory, int kind, int tier) {
  return GetCandidateCode(inventory, kind, tier, -1);
}

int GetCandidateCode(const CInventory& inventory, int kind, int tier, int n) {
  // With n of -1 this counts; otherwise it walks to candidate n. Two passes over the table keep
  // a draw free of allocation.
  int seen = 0;
  for (int i = 0; i < inventory.GetItemTableCount(); ++i) {
    const _ITEMDATA* item = inventory.GetItemTableData(i);
    if (item == nullptr || !IsEquipment(*item) || item->optionBase != tier ||
        !FitsBoxKind(kind, item->equipPos))
      continue;
    if (seen == n) return item->code;
    ++seen;
  }
  return n < 0 ? seen : -1;
}

int FindCandidateTier(const CInventory& inventory, int kind, int tier) {
  for (int t = tier; t >= kShopTierMin; --t)
    if (CountCandidates(inventory, kind, t) > 0) return t;
  for (int t = tier + 1; t <= kShopTierMax; ++t)
    if (CountCandidates(inventory, kind, t) > 0) return t;
  return -1;
}

int GetBoxGrade(int kind, int d) {
  switch (kind) {
    case 0:
    case 2:
      return GradeFromRow(kWeaponGrades, d, 1);
    case 1:
    case 3:
      return GradeFromRow(kArmourGrades, d, 1);
    case 4:
      return GradeFromRow(kAccessoryGrades, d, 1);
    default:
      return GradeFromRow(kAnyGrades, d, 0);
  }
}

bool DrawBoxItem(const CInventory& inventory, int accountLevel, int kind, bool single, bool tutorial,
                 DrawnItem* out) {
  const int rolled = GetBoxTier(accountLevel, static_cast<int>(lrand48() % kTierRollRange), kind, single);
  // A tier without items falls back to its nearest neighbour rather than dividing by nothing.
  const int tier = FindCandidateTier(inventory, kind, rolled);
  if (tier < 0) return false;
  const int count = CountCandidates(inventory, kind, tier);
  int code = GetCandidateCode(inventory, kind, tier, static_cast<int>(lrand48() % count));
  if (tutorial && kind == kBoxAny) code = kTutorialBoxItem;
  if (code == 0) code = kZeroDrawItem;
  out->code = code;
  out->tier = tier;
  out->grade = single ? GetBoxGrade(kind, static_cast<int>(lrand48() % kGradeRollRange)) : 0;
  return true;
}

int DrawGroupGrade(int kind, int i) {
  if (i == kGroupDrawCount - 1) return static_cast<int>(lrand48() % 2) + 3;
  return GetBoxGrade(kind, static_cast<int>(lrand48() % kGradeRollRange));
}
