// A game state that sets every field of every saved file to a value of its own, derived from a
// round number, so that a round trip or a torn file shows in any field.
#pragma once

#include <cstring>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "render/Sound.h"
#include "save/SaveState.h"

namespace savetest {

// `r` in 0..99 keeps every value inside the ranges the loaders accept.
inline void FillRichState(int r) {
  for (int i = 0; i < kStoryChapterCount; ++i) {
    g_StoryModeOpen[i] = r + i;
    g_StoryModeUse[i] = (r + i) % 2;
  }
  // The remainder keeps each mark in 0..3, well inside the byte it is stored in.
  for (int i = 0; i < kDungeonClearSize; ++i) g_DugeonClear[i] = static_cast<uint8_t>((r + i) % 4);
  for (int i = 0; i < kDungeonTitleClearSize; ++i)
    g_DugeonTitleClear[i] = static_cast<uint8_t>((r + i * 3) % 4);
  CUnitSlot& u = *g_UnitSlot;
  u.accountLevel = r + 1;
  u.accountExp = 1000 * r + 7;
  u.invenSlots = 16 + r;
  // With r % 3 the roster is full or one or two short, so some rounds also leave slots without a
  // hero at the end.
  u.count = kRosterMax - r % 3;
  for (int h = 0; h < kRosterMax; ++h) {
    _UNITSLOT& s = u.slot[h];
    s.hero = h < u.count ? 100 + h : -1;
    // One sum in five gives -1 in place of an inventory index. With r = 3, slot 0 entry 2 gives 5
    // % 5 == 0, so -1, while slot 1 entry 0 gives 14 % 5 == 4, so index 13.
    for (int q = 0; q < kEquipEntries; ++q)
      s.equip[q] = (h * 11 + q + r) % 5 == 0 ? -1 : (h * 10 + q + r) % kInvenSlotMax;
    s.loadSlot = (h + r) % 4;
    s.level = 1 + (h + r) % 60;
    s.exp = 50 * h + r;
    s.weaponKind = 1 + h % 3;
    s.hp = 300 + h + r;
    s.maxHp = 400 + h + r;
    s.awaken = (h + r) % (kAwakenMax + 1);
  }
  // Three consecutive sums modulo 17 always differ, so no id is in the party twice; they lie in
  // 100..116, numbered like the roster's heroes above.
  for (int i = 0; i < kPartyMax; ++i) u.party[i] = i < 3 ? 100 + (i + r) % 17 : -1;
  u.partyCount = 3;
  for (int b = 0; b < kPositionBuffCount; ++b) u.posBuff[b] = (r + b) % kPositionBuffMax;
  CInventory& inv = *g_Invetory;
  inv.slotCount = kInvenSlotMax - r;
  for (int i = 0; i < kInvenSlotMax; ++i) {
    _INVENSLOT& s = inv.m_Slot[i];
    const bool live = i < inv.slotCount;
    // The item table must be set and not empty before this runs, because its count is the divisor.
    s.item = live ? (i + r) % inv.GetItemTableCount() : -1;
    s.upgrade = (i + r) % 13;
    s.enforceExp = i * 3 + r;
    s.grade = (i + r) % kGradeCount;
    for (int j = 0; j < kOptionPlaces; ++j) {
      s.jewel[j] = (i + j + r) % 7 - 1;
      s.optType[j] = static_cast<uint8_t>((i + j + r) % 3 == 0 ? kNoOption : (i + j) % 10);
      s.optValue[j] = 10 * j + i + r;
    }
    s.isNew = static_cast<uint8_t>((i + r) % 2);
    s.insertTime = 3000000000u + static_cast<uint32_t>(i * 1000 + r);  // above 2^31
    s.reserved = 0;
    s.count = 1 + (i + r) % 99;
  }
  g_Enc->SetValue(&g_GOLD, 123456 + r);
  g_Enc->SetValue(&g_Jewel, 789 + r);
  for (int c = 0; c < kCostumeCount; ++c) g_Costume[c] = (r + c) % 6;
  g_FirstStart = static_cast<unsigned char>(r % 2);
  // k runs on across the three tables instead of restarting, so entries at the same index in two
  // tables differ; with r = 3 the sixth entry overall gets progress 305.
  int k = 0;
  for (_LOBBYMISSION* table : {g_DayMission, g_RelayMission, g_AchieveMission}) {
    const int n = table == g_DayMission     ? kDayMissionCount
                  : table == g_RelayMission ? kRelayMissionCount
                                            : kAchieveMissionCount;
    for (int i = 0; i < n; ++i, ++k) {
      table[i].lmProgress = r * 100 + k;
      table[i].lmState = (r + k) % 4;
    }
  }
  for (int i = 0; i < kGameOptionCount; ++i) g_GameOption[i] = r + i;
}

}  // namespace savetest
