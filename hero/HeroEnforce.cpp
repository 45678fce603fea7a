// Enforcement: up to five pieces of equipment fed to an item for experience and levels, paid in
// gold, and the grade upgrade that a top-level item is offered for diamonds.
#include <algorithm>

#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"

namespace {

constexpr int kNoGoldTexts[3] = {31, 8, 9};

bool EnforceableKind(int slot) {
  const int kind = EquipKind(slot);
  return kind >= 1 && kind <= 5;
}

// Null when there is no inventory or the slot holds no known item, so the methods below need only
// one test before they use the slot.
_INVENSLOT* Slot(int slot) {
  return g_Invetory != nullptr && g_Invetory->GetItemDataFromSlot(slot) != nullptr ? g_Invetory->GetSlot(slot)
                                                                                   : nullptr;
}

}  // namespace

CItemAction::CItemAction() {
  FillEnforceCodes();
}

// Opening starts clean: places filled for an earlier item and a payment still waiting to be
// finished are both dropped.
bool CItemAction::CreateEnforceItem(int slot) {
  if (!EnforceableKind(slot)) return false;
  m_EnforceSlot = slot;
  std::fill(std::begin(m_Material), std::end(m_Material), -1);
  m_Upgrading = m_Enforcing = false;
  return true;
}

void CItemAction::CloseEnforceItem() {
  m_EnforceSlot = -1;
  std::fill(std::begin(m_Material), std::end(m_Material), -1);
  m_Upgrading = m_Enforcing = false;
}

bool CItemAction::IsMaterial(int slot) const {
  return slot >= 0 && std::find(std::begin(m_Material), std::end(m_Material), slot) != std::end(m_Material);
}

int CItemAction::GetMaterialCount() const {
  return static_cast<int>(
      std::count_if(std::begin(m_Material), std::end(m_Material), [](int s) { return s >= 0; }));
}

// Locked once paid, because FinishEnforce reads the places later and they must still be those the
// player paid for. The first pass takes a chosen slot out again, the second fills the first free
// place. With all five places taken the result is false.
bool CItemAction::ToggleMaterial(int slot) {
  if (m_EnforceSlot < 0 || m_Enforcing || m_Upgrading) return false;
  for (int& place : m_Material)
    if (place == slot && slot >= 0) {
      place = -1;
      return true;
    }
  // The item cannot eat itself, and what a hero wears stays on the hero.
  if (!EnforceableKind(slot) || slot == m_EnforceSlot) return false;
  if (g_UnitSlot != nullptr && g_UnitSlot->IsEquipped(slot)) return false;
  for (int& place : m_Material)
    if (place < 0) {
      place = slot;
      return true;
    }
  return false;
}

// Sums one step for every level from 0 up to and including the present one, so the price climbs
// faster than the level. At level 2 it is three times the grade's base plus 180 * (0 + 1 + 2) =
// 540.
int CItemAction::EnforcePrice(int grade, int level) {
  const int g = ValidGrade(grade);
  int price = 0;
  for (int i = 0; i <= ValidLevel(level); ++i) price += g_EnforceBasePrice[g] + 180 * i;
  return price;
}

int CItemAction::MaterialExp(int grade) {
  return g_EnforceOneExp[ValidGrade(grade)];
}

// Searches downwards for the highest level whose threshold lies strictly below the experience.
// With 100 per level, 250 gives level 2, but exactly 200 still gives level 1. The search starts at
// the grade's top level, so surplus experience cannot go beyond it.
int CItemAction::LevelForExp(int grade, int exp) {
  if (exp <= 0) return 1;
  const int g = ValidGrade(grade);
  for (int w = g_EnforceGrade[g] - 1; w >= 0; --w)
    if (static_cast<long long>(w) * g_EnforceNextExp[g] < exp) return w;
  return 0;
}

// Levels count from 0, so a grade with 10 levels has its top at 9.
bool CItemAction::IsEnforceTop() const {
  const _INVENSLOT* s = Slot(m_EnforceSlot);
  return s != nullptr && ValidLevel(s->upgrade) >= g_EnforceGrade[ValidGrade(s->grade)] - 1;
}

// The currency changes with the level: diamonds at the top, gold below it. Callers that show the
// number must also ask IsEnforceTop.
int CItemAction::GetEnforcePrice() const {
  const _INVENSLOT* s = Slot(m_EnforceSlot);
  if (s == nullptr) return 0;
  if (IsEnforceTop()) return g_EnfoceUpGradePrice[ValidGrade(s->grade)];
  return EnforcePrice(s->grade, s->upgrade);
}

// Only takes the gold and marks the enforcement as paid; the item and its materials stay unchanged
// until FinishEnforce. The checks come first so that no gold is spent without a material or at the
// top level.
ActionResult CItemAction::PayEnforce() {
  const _INVENSLOT* s = Slot(m_EnforceSlot);
  if (s == nullptr || m_Enforcing || m_Upgrading || IsEnforceTop()) return ActionResult::kNothing;
  if (GetMaterialCount() == 0) return ActionResult::kNothing;
  const int price = EnforcePrice(s->grade, s->upgrade);
  if (!PayGold(price, kNoGoldTexts)) return ActionResult::kNoGold;
  HookRegistPacket(kPacketUpdateUserInfo);
  // The purchase code is looked up by grade and level, ten entries to a grade: grade 2 at level 3
  // reads entry 23. It uses the level before the enforcement.
  HookRegistPacket(kPacketBuyItem, entable[ValidGrade(s->grade) * 10 + ValidLevel(s->upgrade)]);
  HookCheckLobbyMission(kLobbyEventEnforce, 0, 0);
  m_Enforcing = true;
  return ActionResult::kDone;
}

// Does nothing unless PayEnforce has run, and clears the mark at once so that a second call cannot
// apply the gain twice. Experience is added up before any material is deleted, since the
// materials' grades are read from their slots.
void CItemAction::FinishEnforce() {
  if (!m_Enforcing) return;
  m_Enforcing = false;
  _INVENSLOT* s = Slot(m_EnforceSlot);
  if (s == nullptr) return;
  int gained = 0;
  for (int place : m_Material)
    if (const _INVENSLOT* m = Slot(place)) gained += MaterialExp(m->grade);
  // While the lobby script is set, a fixed gain replaces the sum from the materials.
  if (g_LobbyScriptSet) gained = kTutorialEnforceExp;
  s->enforceExp += gained;
  // The level is worked out anew from the total experience and not raised step by step, so one
  // enforcement can gain several levels.
  s->upgrade = LevelForExp(s->grade, s->enforceExp);
  // Sent before the removals below, which can change the item's slot number.
  HookRegistPacket(kPacketUpdateItemInfo, m_EnforceSlot);
  // Each removal closes its gap: the places after it, and the item, move down by one.
  for (int i = 0; i < kMaterialPlaces; ++i) {
    const int removed = m_Material[i];
    if (removed < 0 || Slot(removed) == nullptr) continue;
    HookRegistPacket(kReqDeleteItem, removed);
    g_Invetory->DeleteAllItemSlot(removed);
    m_Material[i] = -1;
    // With materials in 4 and 7 and the item in 9, removing 4 turns them into 6 and 8; removing 6
    // then leaves the item in 7. Without this the next pass would delete the wrong item. Empty
    // places hold -1 and are never above the removed slot.
    for (int& other : m_Material)
      if (other > removed) --other;
    if (m_EnforceSlot > removed) --m_EnforceSlot;
  }
  g_Invetory->SortItemSlot();
  RegistAllUnits();
  HookSaveInventory();
}

bool CItemAction::CanUpgrade() const {
  const _INVENSLOT* s = Slot(m_EnforceSlot);
  // The top grade has no table beyond it: an item there stays at its maximum.
  return s != nullptr && IsEnforceTop() && ValidGrade(s->grade) < kTopGrade && s->grade >= 0;
}

// The refusal comes before the payment, so an item that cannot rise costs nothing. Price and
// purchase code both follow the grade the item has before the upgrade.
ActionResult CItemAction::PayUpgrade() {
  if (m_Upgrading || m_Enforcing) return ActionResult::kNothing;
  if (!CanUpgrade()) return ActionResult::kRefused;
  const int grade = ValidGrade(Slot(m_EnforceSlot)->grade);
  if (!PayJewel(g_EnfoceUpGradePrice[grade])) return ActionResult::kNoJewel;
  HookRegistPacket(kPacketUpdateUserInfo);
  HookCheckLobbyMission(kLobbyEventEnforce, 1, 0);
  HookRegistPacket(kPacketBuyItem, kCodeUpgradeBase + grade);
  m_Upgrading = true;
  return ActionResult::kDone;
}

void CItemAction::FinishUpgrade() {
  if (!m_Upgrading) return;
  m_Upgrading = false;
  _INVENSLOT* s = Slot(m_EnforceSlot);
  if (s == nullptr) return;
  // The new grade is already in the slot when the options are upgraded. Level and experience then
  // start again from 0, as both are counted within a grade.
  s->grade = ValidGrade(s->grade) + 1;
  g_Invetory->UpgradeItemOption(m_EnforceSlot);
  s->upgrade = 0;
  s->enforceExp = 0;
  HookRegistPacket(kPacketUpdateItemInfo, m_EnforceSlot);
  HookSaveInventory();
  engine::Log("hero: item in slot %d raised to grade %d", m_EnforceSlot, s->grade);
}
