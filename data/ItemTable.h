// The item table: one fixed record per item of the game, read from "item.itm" ("en_item.itm" in
// English). The file comes from the package and is read as hostile bytes.
#pragma once

#include <cstdint>
#include <vector>

class DataFileCtrl;

inline constexpr int kItemNameSize = 40;
// The two potions' item codes: HP and SP.
inline constexpr int kHealPotion = 2000;
inline constexpr int kSpPotion = 2001;
inline constexpr int kItemDescriptionSize = 200;
// Numbers of one record in the file: 11 shorts, 6 ints, 8 shorts and one short.
inline constexpr int kItemRecordNumberBytes = 11 * 2 + 6 * 4 + 8 * 2 + 2;
// The smallest record in the file: the numbers and two empty texts with their lengths.
inline constexpr int kItemRecordMinBytes = kItemRecordNumberBytes + 2 + 2;
// More records than any table of the game holds means the count is damaged.
inline constexpr int kItemTableMax = 4096;

// Item kinds: 0 and 1 are single items (one per slot), 2 and above stack; 1 and 2 get options.
inline constexpr int kItemKindEquip = 1;
inline constexpr int kItemKindJewel = 2;
inline constexpr int kItemKindStackFirst = 2;

struct _ITEMDATA {
  char name[kItemNameSize];
  char description[kItemDescriptionSize];
  int16_t code;        // all look-ups by code go through it
  int16_t gradeRoll;   // how the grade of a new item is drawn
  int16_t weaponKind;  // matches a hero's weapon kind
  int16_t look;        // picture of the item as worn
  int16_t kind;
  int16_t equipPos;  // equipment position 1..8, also the option group of its rolls
  // Five kept values. The first carries the drop class of dungeon rewards (1 weapons, 2 armour,
  // 3 accessories, 4 jewels); the third is the tier 1..10 and the multiplier of some options.
  int16_t dropClass;
  int16_t kept1;
  int16_t optionBase;
  int16_t kept3;
  int16_t kept4;
  int32_t attack;
  int32_t defence;
  int32_t hp;
  int32_t stat3;
  int32_t kept32[2];  // kept for the screens that use them
  int16_t kept16[8];
  int16_t keptLast;
};

// Reads the table from an open reader into `out` (cleared first) and returns the number of
// records. A count that is negative or larger than the file can hold is cut to what is there;
// a record cut off by the end of the file is dropped; over-long texts keep their first bytes and
// the rest is skipped. Every such repair is logged once.
int ReadItemTable(DataFileCtrl& file, std::vector<_ITEMDATA>* out);

// The frame of sheet 807 that pictures an item: its code. Icons, drops, field items and rewards
// all draw by this one rule.
inline int GetItemIconFrame(const _ITEMDATA& item) {
  return item.code;
}
