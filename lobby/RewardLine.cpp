// The reward popup's line, from the language texts of the popup's kinds and of the reward codes.
#include "lobby/RewardLine.h"

#include <cstdio>

#include "data/CInventory.h"
#include "data/ItemTable.h"
#include "lobby/LobbyShared.h"

namespace {

constexpr int kFirstNamedCode = 9996, kNamedCodes = 8;
// Names of the reward codes 9996..10003: experience, gold, item, diamonds, SP, the three boxes.
constexpr int kCodeName[kNamedCodes] = {106, 34, 71, 88, 255, 248, 258, 19};
// The source each kind names in its line.
constexpr int kKindSource[kRewardPopupKinds] = {98, 27, 209, 140, 130, 69, 259};

}  // namespace

const char* RewardName(int code) {
  const int k = code - kFirstNamedCode;
  if (k >= 0 && k < kNamedCodes) return LanguageText(kCodeName[k]);
  if (code < 0 || g_Invetory == nullptr) return "";
  const _ITEMDATA* item = g_Invetory->GetItemData(code);
  return item != nullptr ? item->name : "";
}

void FormatRewardLine(int kind, int code, int amount, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  if (kind >= 0 && kind < kRewardPopupKinds)
    std::snprintf(out, size, "%s:%s X%d", LanguageText(kKindSource[kind]), RewardName(code), amount);
  else
    std::snprintf(out, size, "%s X %d", RewardName(code), amount);
}
