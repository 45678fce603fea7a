// The rules of the random boxes without any drawing: the tier of a drawn item from the account
// level, the candidates of a box kind in the item table, the grade tables, and one whole draw.
// Every roll comes from lrand48, so tests seed it with srand48.
#pragma once

class CInventory;

inline constexpr int kShopTierMin = 1, kShopTierMax = 10;

// The tier before a box kind's own rule, for t = accountLevel / 10 and a roll r of 0..99: below
// 20 t (at least 1), 20..80 t + 1, above 80 t + 2 (10 once t is 9 or more).
int GetRollTier(int accountLevel, int r);
// The tier a box of `kind` draws from: single accessory boxes raise an odd tier by one, and every
// tier ends within 1..10.
int GetBoxTier(int accountLevel, int r, int kind, bool single);

// Whether an item of equipment position `equipPos` can come out of box `kind`: 0 and 2 weapons
// (position 1), 1 and 3 positions 2..5, 4 positions 6..8, 5 any position up to 8.
bool FitsBoxKind(int kind, int equipPos);
// The number of items of the table in `tier` that fit `kind`.
int CountCandidates(const CInventory& inventory, int kind, int tier);
// The tier nearest `tier` (below first, then above) that has candidates for `kind`; -1 when the
// table has none for that kind at all.
int FindCandidateTier(const CInventory& inventory, int kind, int tier);
// The item code of candidate `n` (0-based) of that tier and kind, or -1.
int GetCandidateCode(const CInventory& inventory, int kind, int tier, int n);

// The grade a single box of `kind` gives for d = lrand48 % 10000; a group draw's first nine cards
// use the same table of their kind.
int GetBoxGrade(int kind, int d);

// One item of a box: a tier roll, a candidate picked uniformly and a grade, all by lrand48. Stores
// the code and grade; false (with no roll of a candidate) when the table has no item for the
// kind. `tutorial` makes an any-position box give the tutorial's item.
struct DrawnItem {
  int code = -1;
  int grade = 0;
  int tier = 0;
};
bool DrawBoxItem(const CInventory& inventory, int accountLevel, int kind, bool single, bool tutorial,
                 DrawnItem* out);
// The grade of card `i` of a group draw of `kind` (0 weapons, 1 armour): the kind's table for the
// first nine, 3 or 4 for the tenth.
int DrawGroupGrade(int kind, int i);

// The item the lobby tutorial's any-position box always gives; a drawn code 0 (gold) becomes 1.
inline constexpr int kTutorialBoxItem = 2;
inline constexpr int kZeroDrawItem = 1;
