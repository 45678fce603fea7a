// The reward popup's line: where the reward comes from, what it is and how much of it.
#pragma once

#include <cstddef>

// Kinds of the reward popup: 0 attendance, 1 and 6 the arena, 2 daily mission, 3 relay, 4 event,
// 5 achievement.
inline constexpr int kRewardPopupKinds = 7;

// The name of reward code `code`: codes 9996..10003 have language texts of their own, an item
// code (0 or more) its item's name from the item table; any other code has none ("").
const char* RewardName(int code);
// "source:name Xamount" for a known kind, "name X amount" for any other.
void FormatRewardLine(int kind, int code, int amount, char* out, size_t size);
