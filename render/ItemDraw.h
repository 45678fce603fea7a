// The inventory's drawing: item icons with their upgrade marks, item names with their grade
// badges, and the display texts of item options (which need the language texts).
#pragma once

class CInventory;

// Sheet slots these drawings use.
inline constexpr int kItemIconSheet = 807;
inline constexpr int kGradeBadgeSheet = 42;
inline constexpr int kGradeBadgeFirstFrame = 39;  // + grade
inline constexpr int kMaxMarkSheet = 38;
inline constexpr int kMaxMarkFrame = 23;
inline constexpr int kPlusMarkSheet = 2;
inline constexpr int kPlusMarkFrame = 65;
inline constexpr int kUpgradeNumberFont = 19;
inline constexpr int kOptionTextSize = 100;

// Draws frame `icon` of the item icon sheet at (x, y). Every place that draws an item icon
// passes the item's code as `icon` (GetItemIconFrame): frame n of sheet 807 is the picture of
// item code n, so an icon needs no table look-up and a code with no picture draws nothing.
// With `slot` >= 0 the slot's upgrade is marked: "max" at the top level of its grade, else the
// level with a plus once it is above 0.
void DrawItem(const CInventory& inventory, int icon, int x, int y, int slot);

// Draws the slot's name at (x + 12, y + 2) in (r, g, b); with `withGrade` the grade badge at
// (x + 5, y - 9). Stackable items show no grade and sit 16 pixels further left.
void DrawItemName(CInventory& inventory, int slot, int x, int y, int r, int g, int b, int align,
                  bool withGrade);

// The display text of option `place` of the slot ("" for no option); the text stays valid until
// the next call.
const char* GetItemOptionText(const CInventory& inventory, int slot, int place);
