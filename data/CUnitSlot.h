// The hero roster: owned heroes with their levels, experience, hit points, awakening and
// equipment, the party of four, the account level and experience, the inventory slots bought and
// the four position buffs, with the values derived from them.
#pragma once

#include <cstdint>

#include "data/CUnitSlotStat.h"

inline constexpr int kRosterMax = 20;
inline constexpr int kPartyMax = 4;
inline constexpr int kEquipEntries = 10;
inline constexpr int kPositionBuffCount = 4;
inline constexpr int kPositionBuffMax = 40;
inline constexpr int kAwakenMax = 8;
inline constexpr int kAwakenAddOne = -1000;  // SetAwakenCount's "one more"
inline constexpr int kStartInvenSlots = 16;
inline constexpr int kFirstRandomHero = 4;
inline constexpr int kLastRandomHero = 7;

// Equipment entries: 0 and 1 both hold the weapon, 2..5 positions 2..5, 6 and 7 both take
// position 6 (two rings), 8 position 7 and 9 position 8.
inline constexpr int kEquipWeapon = 0;
inline constexpr int kEquipWeaponCopy = 1;

// One owned hero; every field signed 32-bit.
struct _UNITSLOT {
  int32_t hero;                  // -1 for an empty slot
  int32_t equip[kEquipEntries];  // inventory slots of the worn items, -1 for none
  int32_t loadSlot;              // this hero's unit among those the unit controller loaded
  int32_t level;
  int32_t exp;  // cumulative
  int32_t weaponKind;
  int32_t hp;  // carried between battles
  int32_t maxHp;
  int32_t awaken;  // 0..8
};

// The summary of one hero with its equipment and position buffs; also the record the arena
// sends to the opponent, so its layout is fixed.
struct ACCOUNTUNITINFO {
  int16_t hero;
  int16_t weaponKind;
  int16_t level;
  int16_t weaponItem;  // item-table index of the weapon, -1 when none is worn
  int32_t attackBonus;
  int32_t defenceBonus;
  int32_t stat3Bonus;
  int32_t hpBonus;
  int32_t option7;
  int32_t option8;  // taken off the damage of monster attacks
  int32_t option9;
  int32_t option2;
  int16_t posBuff0;  // buff 0 x 10
  int16_t posBuff2;  // buff 2 x 20
  int16_t posBuff3;  // buff 3 x 15
  int16_t posBuff1;  // buff 1 x 10
  int16_t zero0;
  uint16_t option1;
  int16_t arenaItem[3];  // the arena's item choices, filled by the arena code
  int16_t zero1[3];
  int16_t costume;  // 1 while the hero's costume is worn
  uint16_t option6;
};
static_assert(sizeof(ACCOUNTUNITINFO) == 68, "the arena sends this record as it lies in memory");

class CUnitSlot {
 public:
  CUnitSlot() { Init(); }
  void Init();

  // --- Roster and party ---
  // Appends the hero; the roster position, or -1 when the roster is full or the id is negative.
  // A hero already there keeps its place.
  int Insert(int hero);
  // Takes the hero out of the roster; the heroes after it move up.
  void Delete(int hero);
  // A hero of 4..7 not yet owned, drawn uniformly; -1 when all are owned.
  int MakeRandHero();
  // `place` -1 takes the first free place. Returns the place used, or -1 when the hero was not
  // placed (already in the party, no free place, or a place outside 0..3).
  int InsertParty(int hero, int place);
  void DeleteParty(int hero);
  int GetPartyPlace(int hero) const;
  int GetUnitSlot(int hero) const;
  int GetLevel(int hero) const;
  void SetLevel(int hero, int level);
  int GetLoadUnitSlot(int hero) const;
  void SetLoadUnitSlot(int hero, int unit);
  _UNITSLOT* GetSlot(int slot);
  const _UNITSLOT* GetSlot(int slot) const;

  // --- Account values ---
  int GetLevel() const { return accountLevel; }
  int GetExp() const { return accountExp; }
  int GetMaxSP() const { return accountLevel / 5 + 10; }
  int GetMaxFriendCnt() const { return accountLevel / 4 + 20; }
  int GetTotalInvenSlot() const { return invenSlots; }
  int GetLevelExp() const;
  // Never 0, since the lobby divides by it.
  int GetNextExp() const;
  int GetPositionBuff(int i) const;
  void SetPositionBuff(int i, int v);
  // One level more below the top; 1 when it grew, else 0.
  int AddPositionBuff(int i);
  int GetPositionUpgradCost(int i) const;

  // --- Experience and levels ---
  // `unit` is the hero's loaded unit (its hit-point growth); null adds no growth.
  void AddExp(int hero, const _UNITSTAT* unit, int exp);
  bool CheckLevelUp(int hero);
  bool CheckLevelUp();
  // The experience at which a hero leaves `level` (the hero argument is not used).
  int GetLevelExp(int hero, int level) const;
  static float HeroThreshold(int level);
  static float AccountThreshold(int level);
  // A threshold as the int the screens compare with (the top one as INT_MAX).
  static int ThresholdToInt(float threshold);

  // --- Hit points and awakening ---
  int GetHP(int hero) const;
  int GetOrgHP(int hero) const;
  void SetHP(int hero, int v);
  void SetOrgHP(int hero, int v);
  void AccountHP(int hero, int delta);
  int GetAwakenCount(int hero) const;
  void SetAwakenCount(int hero, int n);

  // --- Stats ---
  int GetPlayerStatus2(const IUnitStatSource* units, int hero, int type) const;
  // The summary of the hero at party place `place`, or at roster position `slot`. False (and a
  // zero record) when no hero is there.
  bool GetTotalUnitAttr(int place, ACCOUNTUNITINFO* out) const;
  bool GetTotalUnitAttr2(int slot, ACCOUNTUNITINFO* out) const;
  // Puts right equipment that sits in the wrong entries; 1 when a weapon had to be put back.
  int CheckEquipBug();

  // --- Equipment references, kept right when the inventory moves its slots ---
  // The inventory slot of a hero's entry, or -1 when the entry is empty or names no live item.
  int GetEquipItemSlot(const _UNITSLOT& unit, int entry) const;
  // Slot `slot` was removed and the slots after it moved down by one.
  void ShiftEquipItemSlot(int slot);
  // Slot i moved to newIndex[i] (-1: it was empty); entries naming no live slot are cleared.
  void RemapEquipItemSlots(const int* newIndex, int count);
  // Clears every entry that names `slot`.
  void ClearEquipItemSlot(int slot);
  bool IsEquipped(int slot) const;

  _UNITSLOT slot[kRosterMax];
  int count;
  int party[kPartyMax];
  int partyCount;
  int accountExp;
  int accountLevel;
  int invenSlots;
  int posBuff[kPositionBuffCount];

 private:
  _UNITSLOT* FindHero(int hero);
  const _UNITSLOT* FindHero(int hero) const;
  void FillSummary(const _UNITSLOT& slot, ACCOUNTUNITINFO* out) const;
  static void ClearSlot(_UNITSLOT* slot);
};

extern CUnitSlot* g_UnitSlot;
