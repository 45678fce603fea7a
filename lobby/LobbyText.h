// The lobby's own words that the language file does not hold, in both languages.
#pragma once

enum LobbyTextId {
  kLobbyTextNoNick,   // the bottom bar before a nickname was chosen
  kLobbyTextSPTitle,  // the SP purchase popup
  kLobbyTextSPAsk,
  kLobbyTextSPFull,
  kLobbyTextInvenTitle,  // the inventory popup
  kLobbyTextInvenAsk,
  kLobbyTextInvenSlots,
  kLobbyTextNickTitle,  // the nickname entry
  kLobbyTextNickAsk,
  kLobbyTextFriendTitle,  // the co-op friend selection
  kLobbyTextItemTitle,    // the battle-item selection
  kLobbyTextHeroTitle,    // the new-hero popup
  kLobbyTextLevelTitle,   // the level-up popup
  kLobbyTextRewardGot,
  kLobbyTextNoFriends,
  kLobbyTextCount
};

// The text in the current language (g_Korean).
const char* LobbyText(int id);
// `value` with a comma between each group of three digits.
void FormatThousands(int value, char* out, int size);
