// Hero stats: the unit stat block, the summary with equipment and position buffs, the
// equipment repair and the equipment references that follow the inventory's slots.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"

namespace {

// The special event worlds, where a hero's unit is the one at its party place.
constexpr float kUpgradeStep = 1.1f;
// Just the first four option places of a worn item count towards the summary.
constexpr int kSummaryOptionPlaces = 4;
constexpr int kWeaponPos = 1;
// Points per unit of each position buff: a posBuff[2] of 3 shows as 60.
constexpr int kBuff0Scale = 10, kBuff1Scale = 10, kBuff2Scale = 20, kBuff3Scale = 15;

// The equipment position each entry takes.
constexpr int kEntryPos[kEquipEntries] = {1, 1, 2, 3, 4, 5, 6, 6, 7, 8};
// The entry that is cleared together with each one (itself when it stands alone).
constexpr int kEntryPair[kEquipEntries] = {1, 0, 2, 3, 4, 5, 7, 6, 8, 9};

// Converting a double outside int's range is undefined in C++, so both ends are caught before the
// cast. NaN needs its own test because every ordered comparison with it is false and it would
// reach the cast. The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
int TruncSaturate(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Holds a value at the ends of 16 bits: 40000 becomes 32767, where a plain cast would turn it
// negative.
int16_t Short(long long v) {
  return static_cast<int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

// The reader has only a cursor, so the reads must stay in file order; the range checks in between
// do not move it.
void ReadUnitStatBlock(DataFileCtrl& file, _UNITSTAT* out) {
  std::memset(out, 0, sizeof *out);
  for (int16_t& s : out->kept) s = static_cast<int16_t>(file.ReadShort());
  // Eleven values; the first, the hit-point base, is kept twice.
  int32_t* ints[] = {&out->hpBase,      &out->attackBase,    &out->stat3Base,     &out->defenceBase,
                     &out->hpGrowth,    &out->attackGrowth,  &out->defenceGrowth, &out->stat3Growth,
                     &out->battleValue, &out->battlePercent, &out->battleValue2};
  // hpWork is absent from this list because the file holds the hit-point base once; it is filled
  // further down.
  for (int32_t* v : ints) *v = file.ReadInt();
  // Done before the range check, so a missing or zero percentage takes its default without being
  // counted as held. A 50 is raised to the lower bound and counted.
  if (out->battlePercent <= 0) out->battlePercent = 100;
  struct Bound {
    int32_t* v;
    int32_t low, high;
  };
  const Bound bounds[] = {{&out->hpBase, 0, kStatHpMax},
                          {&out->attackBase, 0, kStatValueMax},
                          {&out->stat3Base, 0, kStatValueMax},
                          {&out->defenceBase, 0, kStatValueMax},
                          {&out->hpGrowth, 0, kStatGrowthMax},
                          {&out->attackGrowth, 0, kStatGrowthMax},
                          {&out->defenceGrowth, 0, kStatGrowthMax},
                          {&out->stat3Growth, 0, kStatGrowthMax},
                          {&out->battleValue, 0, kStatCritRateMax},
                          {&out->battlePercent, kStatCritDamageMin, kStatCritDamageMax}};
  int held = 0;
  for (const Bound& b : bounds) {
    if (*b.v >= b.low && *b.v <= b.high) continue;
    *b.v = std::clamp(*b.v, b.low, b.high);
    ++held;
  }
  if (held > 0) engine::Log("unit stat block: %d values outside their ranges held at the ends", held);
  // Copied after the clamping, so both hit-point values agree.
  out->hpWork = out->hpBase;
  for (uint8_t& b : out->block) b = static_cast<uint8_t>(file.ReadByte());
  for (int16_t& s : out->pairA) s = static_cast<int16_t>(file.ReadShort());
  for (int16_t& s : out->shorts) s = static_cast<int16_t>(file.ReadShort());
  for (int16_t& s : out->pairB) s = static_cast<int16_t>(file.ReadShort());
}

// Level 1 gives the bare base: base 100 with growth 12 makes 148 at level 5. The sum is formed in
// 64 bits and held at the ends of int only on return.
int GetStatAtLevel(const _UNITSTAT& stat, int type, int level) {
  long long base = 0, growth = 0;
  switch (type) {
    case kStatHp:
      base = stat.hpBase, growth = stat.hpGrowth;
      break;
    case kStatAttack:
      base = stat.attackBase, growth = stat.attackGrowth;
      break;
    case kStatDefence:
      base = stat.defenceBase, growth = stat.defenceGrowth;
      break;
    case kStatFourth:
      base = stat.stat3Base, growth = stat.stat3Growth;
      break;
    default:
      return 0;
  }
  return TruncSaturate(static_cast<double>(base + growth * (static_cast<long long>(level) - 1)));
}

// Yields 0 when the hero is not in the roster, no unit source is given or the unit is not loaded,
// so a caller can't tell these from a real 0.
int CUnitSlot::GetPlayerStatus2(const IUnitStatSource* units, int hero, int type) const {
  const _UNITSLOT* s = FindHero(hero);
  if (s == nullptr || units == nullptr) return 0;
  int unitIndex = s->loadSlot;
  const int place = GetPartyPlace(hero);
  // A hero outside the party keeps its own load slot even in a special world.
  if (g_PlayWorldIndex >= kFirstSpecialWorld && place >= 0) unitIndex = place;
  const _UNITSTAT* stat = units->GetUnitStat(unitIndex);
  return stat != nullptr ? GetStatAtLevel(*stat, type, s->level) : 0;
}

// A result of 0 or more promises both an inventory and a live item at that index. FillSummary
// relies on this when it dereferences the slot and item without further checks.
int CUnitSlot::GetEquipItemSlot(const _UNITSLOT& s, int entry) const {
  if (entry < 0 || entry >= kEquipEntries || g_Invetory == nullptr) return -1;
  const int at = s.equip[entry];
  return g_Invetory->GetItemDataFromSlot(at) != nullptr ? at : -1;
}

// Sums the worn items first and applies the upgrade factor once at the end. Without an inventory
// each entry resolves to -1, so the bonuses stay 0 while hero, level and position buffs are still
// filled.
void CUnitSlot::FillSummary(const _UNITSLOT& s, ACCOUNTUNITINFO* out) const {
  std::memset(out, 0, sizeof *out);
  out->hero = Short(s.hero);
  out->weaponKind = Short(s.weaponKind);
  out->level = Short(s.level);
  const int weapon = GetEquipItemSlot(s, kEquipWeapon);
  out->weaponItem = Short(weapon >= 0 ? g_Invetory->GetSlot(weapon)->item : -1);
  out->posBuff0 = Short(static_cast<long long>(posBuff[0]) * kBuff0Scale);
  out->posBuff1 = Short(static_cast<long long>(posBuff[1]) * kBuff1Scale);
  out->posBuff2 = Short(static_cast<long long>(posBuff[2]) * kBuff2Scale);
  out->posBuff3 = Short(static_cast<long long>(posBuff[3]) * kBuff3Scale);

  // The bonus sums as the record's integer fields take them: each option added is truncated.
  long long attack = 0, defence = 0, stat3 = 0, hp = 0, upgradeSum = 0;
  // Truncation happens at every addition, so the order and number of options matter: 10 plus 2.7
  // gives 12, plus 2.7 again gives 14, not the 15 of a single sum.
  auto add = [](auto* field, float value) { *field = TruncSaturate(static_cast<double>(*field) + value); };
  // A worn weapon stands in both weapon entries, so the walk starts at the copy to count it once.
  for (int entry = kEquipWeaponCopy; entry < kEquipEntries; ++entry) {
    const int at = GetEquipItemSlot(s, entry);
    if (at < 0) continue;
    const _INVENSLOT& inv = *g_Invetory->GetSlot(at);
    const _ITEMDATA& item = *g_Invetory->GetItemDataFromSlot(at);
    attack += item.attack;
    defence += item.defence;
    stat3 += item.stat3;
    hp += item.hp;
    upgradeSum += inv.upgrade;
    for (int place = 0; place < kSummaryOptionPlaces; ++place) {
      if (inv.optType[place] == kNoOption) continue;
      const float v = g_Invetory->GetItemOption(at, place);
      // These two fields are written back as uint16_t, while add needs an int to work on, so they
      // pass through int copies.
      int option1 = out->option1, option6 = out->option6;
      switch (inv.optType[place]) {
        case 0:
          attack = TruncSaturate(static_cast<double>(attack) + v);
          break;
        case 1:
          add(&option1, v);
          break;
        case 2:
          add(&out->option2, v);
          break;
        case 3:
          stat3 = TruncSaturate(static_cast<double>(stat3) + v);
          break;
        case 4:
          defence = TruncSaturate(static_cast<double>(defence) + v);
          break;
        case 5:
          hp = TruncSaturate(static_cast<double>(hp) + v);
          break;
        case 6:
          add(&option6, v);
          break;
        case 7:
          add(&out->option7, v);
          break;
        case 8:
          add(&out->option8, v);
          break;
        case 9:
          add(&out->option9, v);
          break;
        default:
          break;
      }
      out->option1 = static_cast<uint16_t>(option1);
      out->option6 = static_cast<uint16_t>(option6);
    }
  }
  // Upgrades of all worn items add up to one exponent that scales the four whole sums, options
  // included. Upgrades of 1 and 2 give 1.1^3 = 1.331, so an attack of 200 becomes 266. The
  // separate option fields are not scaled.
  const float factor = std::pow(kUpgradeStep, static_cast<float>(upgradeSum));
  out->attackBonus = TruncSaturate(static_cast<double>(static_cast<float>(attack) * factor));
  out->defenceBonus = TruncSaturate(static_cast<double>(static_cast<float>(defence) * factor));
  out->stat3Bonus = TruncSaturate(static_cast<double>(static_cast<float>(stat3) * factor));
  out->hpBonus = TruncSaturate(static_cast<double>(static_cast<float>(hp) * factor));

  // A hero number outside the table keeps the costume flag at 0 from the initial clearing.
  if (s.hero >= 0 && s.hero < static_cast<int>(std::size(kHeroCostume)))
    out->costume = g_Costume[kHeroCostume[s.hero]] == kCostumeWorn ? 1 : 0;
}

// Looks the hero up by party place. The record is zeroed before the checks, so after a false
// result it holds zeros, not old data.
bool CUnitSlot::GetTotalUnitAttr(int place, ACCOUNTUNITINFO* out) const {
  if (out == nullptr) return false;
  std::memset(out, 0, sizeof *out);
  if (place < 0 || place >= kPartyMax) return false;
  const _UNITSLOT* s = FindHero(party[place]);
  if (s == nullptr) return false;
  FillSummary(*s, out);
  return true;
}

// The same summary by roster index, which also reaches heroes outside the party. A negative hero
// number marks a slot without one.
bool CUnitSlot::GetTotalUnitAttr2(int at, ACCOUNTUNITINFO* out) const {
  if (out == nullptr) return false;
  std::memset(out, 0, sizeof *out);
  if (at < 0 || at >= std::min(count, kRosterMax) || slot[at].hero < 0) return false;
  FillSummary(slot[at], out);
  return true;
}

// For each hero, first drops bad references, then settles the weapon. The result is 1 if at least
// one weapon was put back, not a count; cleared entries alone still give 0. A changed hero is
// reported once, after its entries are final.
int CUnitSlot::CheckEquipBug() {
  if (g_Invetory == nullptr) return 0;
  int putBack = 0;
  const int used = std::clamp(count, 0, kRosterMax);
  for (int i = 0; i < used; ++i) {
    _UNITSLOT& s = slot[i];
    bool changed = false;
    // Entries that name no live item, or an item of another position.
    for (int e = 0; e < kEquipEntries; ++e) {
      if (s.equip[e] == -1) continue;
      const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(s.equip[e]);
      if (item == nullptr) {
        // The partner is left alone here: if it names the same missing item, its own turn in the
        // loop clears it.
        s.equip[e] = -1;
        changed = true;
      } else if (item->equipPos != kEntryPos[e]) {
        // The partner goes too, even when the loop has already passed it.
        s.equip[e] = -1;
        s.equip[kEntryPair[e]] = -1;
        changed = true;
      }
    }
    // An unarmed hero stays unarmed. The search below is reached only when at least one weapon
    // entry survived the first pass.
    if (s.equip[kEquipWeapon] == -1 && s.equip[kEquipWeaponCopy] == -1) {
      if (changed) HookRegistPacket(kPacketUpdateUnitInfo, s.hero);
      continue;
    }
    const _ITEMDATA* weapon = g_Invetory->GetItemDataFromSlot(s.equip[kEquipWeapon]);
    // A hero whose weaponKind is -1 accepts a weapon of whatever kind.
    const bool wrongKind = weapon != nullptr && s.weaponKind != -1 && weapon->weaponKind != s.weaponKind;
    if (weapon == nullptr || wrongKind) {
      // A weapon of the hero's kind that nobody wears; none found leaves the hero unarmed.
      s.equip[kEquipWeapon] = s.equip[kEquipWeaponCopy] = -1;
      // Both entries were emptied before this search, so an item named only by this hero's copy
      // counts as free and can be chosen again. The lowest matching index wins.
      for (int at = 0; at < kInvenSlotMax; ++at) {
        const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(at);
        if (item == nullptr || item->equipPos != kWeaponPos || item->weaponKind != s.weaponKind ||
            IsEquipped(at))
          continue;
        // Set at once, so IsEquipped keeps heroes later in the roster from taking the same item.
        s.equip[kEquipWeapon] = s.equip[kEquipWeaponCopy] = at;
        putBack = 1;
        break;
      }
      // Also set when nothing was found, since the old entries were cleared.
      changed = true;
    }
    if (changed) HookRegistPacket(kPacketUpdateUnitInfo, s.hero);
  }
  return putBack;
}

// For a removal that moves the later items down by one: with 5 removed, entries 2, 5 and 7 become
// 2, -1 and 6. The index must be a real one; given -1, every worn item's entry would slip by one.
void CUnitSlot::ShiftEquipItemSlot(int removed) {
  const int used = std::clamp(count, 0, kRosterMax);
  for (int i = 0; i < used; ++i)
    for (int& e : slot[i].equip) {
      if (e == removed) {
        e = -1;  // the item is gone; keeping the index would name the next one
      } else if (e > removed) {
        --e;
      }
    }
}

// newIndex maps old index to new: with {2, -1, 0}, entry 0 becomes 2, 1 is cleared and 2 becomes
// 0. Entries at n or beyond are cleared.
void CUnitSlot::RemapEquipItemSlots(const int* newIndex, int n) {
  const int used = std::clamp(count, 0, kRosterMax);
  for (int i = 0; i < used; ++i)
    for (int& e : slot[i].equip)
      if (e != -1) e = e >= 0 && e < n ? newIndex[e] : -1;
}

// For a slot emptied in place: other entries keep their indices, unlike in ShiftEquipItemSlot.
void CUnitSlot::ClearEquipItemSlot(int at) {
  const int used = std::clamp(count, 0, kRosterMax);
  for (int i = 0; i < used; ++i)
    for (int& e : slot[i].equip)
      if (e == at) e = -1;
}

// Negative indices are refused first, because -1 would match every empty entry.
bool CUnitSlot::IsEquipped(int at) const {
  if (at < 0) return false;
  const int used = std::clamp(count, 0, kRosterMax);
  for (int i = 0; i < used; ++i)
    for (int e : slot[i].equip)
      if (e == at) return true;
  return false;
}
