// The roster and the party, the account values and the position buffs.
#include "data/CUnitSlot.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"

// Keeps the owned heroes packed at the front of the slot array, with count marking the end, and
// finds them by hero id through GetUnitSlot. The party stores hero ids rather than roster
// positions, so heroes moving up in the roster do not disturb it. Setters do nothing for a hero
// who is not owned, and getters return a default. In both arrays -1 means empty, which is why
// negative ids are turned away before a search.
CUnitSlot* g_UnitSlot = nullptr;

namespace {

// Gold price of the next level of a position buff, by its current level.
constexpr int kPositionEnforcePrice[] = {
    0,      100,    200,    400,    800,    1200,   1800,   3200,   4000,   5000,   6000,
    8000,   10000,  12000,  15000,  18000,  21000,  24000,  28000,  32000,  36000,  40000,
    45000,  50000,  55000,  61000,  67000,  74000,  80000,  90000,  100000, 110000, 120000,
    130000, 140000, 160000, 180000, 200000, 220000, 240000, 280000, 300000};
// The index is the current level: level 1 pays 100, level 5 pays 1200, and the last step, from 39
// to 40, pays 240000.
constexpr int kPositionPriceCount = static_cast<int>(std::size(kPositionEnforcePrice));

// Lobby mission event: a hero of the random draws joined.
constexpr int kMissionRandomHero = 18;

}  // namespace

void CUnitSlot::ClearSlot(_UNITSLOT* s) {
  s->hero = -1;
  for (int& e : s->equip) e = -1;
  s->loadSlot = -1;
  s->level = 1;
  s->exp = 0;
  s->weaponKind = -1;
  s->hp = -1;
  s->maxHp = -1;
  s->awaken = 0;
}

// Also run by the constructor. Position buffs start at level 1, not 0, so the first price asked is
// 100.
void CUnitSlot::Init() {
  for (_UNITSLOT& s : slot) ClearSlot(&s);
  count = 0;
  for (int& p : party) p = -1;
  partyCount = 0;
  accountExp = 0;
  accountLevel = 1;
  invenSlots = kStartInvenSlots;
  for (int& b : posBuff) b = 1;
}

// The pointer refers into the slot array, so after a Delete it may show a different hero or an
// empty slot.
_UNITSLOT* CUnitSlot::FindHero(int hero) {
  const int i = GetUnitSlot(hero);
  return i >= 0 ? &slot[i] : nullptr;
}

const _UNITSLOT* CUnitSlot::FindHero(int hero) const {
  const int i = GetUnitSlot(hero);
  return i >= 0 ? &slot[i] : nullptr;
}

_UNITSLOT* CUnitSlot::GetSlot(int i) {
  return i >= 0 && i < kRosterMax ? &slot[i] : nullptr;
}

const _UNITSLOT* CUnitSlot::GetSlot(int i) const {
  return i >= 0 && i < kRosterMax ? &slot[i] : nullptr;
}

int CUnitSlot::GetUnitSlot(int hero) const {
  if (hero < 0) return -1;
  // The clamp keeps the search inside the array even when count holds a value out of range.
  const int used = std::clamp(count, 0, kRosterMax);
  for (int i = 0; i < used; ++i)
    if (slot[i].hero == hero) return i;
  return -1;
}

int CUnitSlot::Insert(int hero) {
  int at = GetUnitSlot(hero);
  if (at < 0 && hero >= 0) {
    if (count >= 0 && count < kRosterMax) {
      at = count;
      // The slot is cleared before the id is set, so a new hero starts at level 1 with no
      // equipment and with hit points of -1 until they are set.
      ClearSlot(&slot[at]);
      slot[at].hero = hero;
      ++count;
    } else {
      engine::Log("CUnitSlot: roster full (%d heroes); hero %d not added", count, hero);
    }
  }
  if (hero >= kFirstRandomHero) HookCheckLobbyMission(kMissionRandomHero, hero);
  return at;
}

void CUnitSlot::Delete(int hero) {
  const int at = GetUnitSlot(hero);
  if (at < 0) return;
  // Closes the gap so the used slots stay contiguous. Deleting position 1 of 4 copies 2 to 1 and 3
  // to 2, then count drops to 3 and slot 3, now a duplicate, is cleared. Roster positions obtained
  // earlier are stale afterwards.
  for (int i = at; i + 1 < count; ++i) slot[i] = slot[i + 1];
  --count;
  ClearSlot(&slot[count]);
}

int CUnitSlot::MakeRandHero() {
  int candidates[kLastRandomHero - kFirstRandomHero + 1];
  int n = 0;
  for (int hero = kFirstRandomHero; hero <= kLastRandomHero; ++hero)
    if (GetUnitSlot(hero) < 0) candidates[n++] = hero;
  // Must come before the draw, since a remainder by 0 is undefined. The hero is only chosen here;
  // Insert adds it.
  if (n == 0) return -1;
  return candidates[lrand48() % n];
}

int CUnitSlot::GetPartyPlace(int hero) const {
  // Free places hold -1, so without this test a hero of -1 would match the first free one.
  if (hero < 0) return -1;
  for (int p = 0; p < kPartyMax; ++p)
    if (party[p] == hero) return p;
  return -1;
}

int CUnitSlot::InsertParty(int hero, int place) {
  if (hero < 0 || GetPartyPlace(hero) >= 0) return -1;
  if (place == -1) {
    // The first free place: after a removal left a gap, the place at partyCount may be taken.
    for (int p = 0; p < kPartyMax && place < 0; ++p)
      if (party[p] == -1) place = p;
    if (place < 0) {
      engine::Log("CUnitSlot: the party is full; hero %d not placed", hero);
      return -1;
    }
  } else if (place < 0 || place >= kPartyMax) {
    engine::Log("CUnitSlot: party place %d does not exist", place);
    return -1;
  }
  // Only filling a free place raises the count. Naming an occupied place replaces the hero there
  // and leaves partyCount as it was.
  if (party[place] == -1) ++partyCount;
  party[place] = hero;
  return place;
}

void CUnitSlot::DeleteParty(int hero) {
  const int p = GetPartyPlace(hero);
  if (p < 0) return;
  // Leaves a gap instead of moving the others up, so they keep their places.
  party[p] = -1;
  if (partyCount > 0) --partyCount;
}

int CUnitSlot::GetLevel(int hero) const {
  const _UNITSLOT* s = FindHero(hero);
  // A hero who is not owned also reads as level 1, so the result does not show ownership.
  return s != nullptr ? s->level : 1;
}

void CUnitSlot::SetLevel(int hero, int level) {
  if (_UNITSLOT* s = FindHero(hero)) s->level = level;
}

int CUnitSlot::GetLoadUnitSlot(int hero) const {
  const _UNITSLOT* s = FindHero(hero);
  return s != nullptr ? s->loadSlot : -1;
}

void CUnitSlot::SetLoadUnitSlot(int hero, int unitIndex) {
  if (_UNITSLOT* s = FindHero(hero)) s->loadSlot = unitIndex;
}

int CUnitSlot::GetLevelExp() const {
  // The experience at which the current level began, which is 0 at level 1.
  return ThresholdToInt(AccountThreshold(accountLevel > 1 ? accountLevel - 1 : 0));
}

int CUnitSlot::GetNextExp() const {
  // The width of the current level, not what is still missing: 63 at level 1, and 357 - 63 = 294
  // at level 2. At the capped thresholds both ends are equal, and the clamp gives 1.
  const long long next =
      static_cast<long long>(ThresholdToInt(AccountThreshold(accountLevel))) - GetLevelExp();
  return static_cast<int>(std::clamp<long long>(next, 1, INT_MAX));
}

int CUnitSlot::GetPositionBuff(int i) const {
  return i >= 0 && i < kPositionBuffCount ? posBuff[i] : 0;
}

void CUnitSlot::SetPositionBuff(int i, int v) {
  if (i >= 0 && i < kPositionBuffCount) posBuff[i] = v;
}

int CUnitSlot::AddPositionBuff(int i) {
  // Takes no payment. The price follows the current level, so GetPositionUpgradCost has to be read
  // before this call.
  if (i < 0 || i >= kPositionBuffCount || posBuff[i] >= kPositionBuffMax) return 0;
  ++posBuff[i];
  CheckFieldSave();
  return 1;
}

int CUnitSlot::GetPositionUpgradCost(int i) const {
  if (i < 0 || i >= kPositionBuffCount) return 0;
  // At the top level of 40 this still returns a price, 280000, although AddPositionBuff then
  // refuses.
  return kPositionEnforcePrice[std::clamp(posBuff[i], 0, kPositionPriceCount - 1)];
}
