// The material combination: 10 or 20 units of one of the materials 2200 to 2203 become one piece
// of equipment drawn from four candidates; too few units can be completed with diamonds.
#include <cstdlib>

#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"

namespace {

constexpr int kFirstMaterial = 2200;
constexpr int kMaterialKinds = 4;
constexpr int kSmall = 10, kLarge = 20;
// Indexed by material, then size (0 for 10 units, 1 for 20), then candidate. The rows must stay in
// the order of the material codes.
constexpr int kResults[kMaterialKinds][2][kCombineCandidates] = {
    {{410, 510, 610, 710}, {11, 110, 210, 310}},
    {{413, 513, 613, 713}, {14, 113, 213, 313}},
    {{411, 511, 611, 711}, {12, 111, 211, 311}},
    {{412, 512, 612, 712}, {13, 112, 212, 312}},
};
constexpr int kResultGradeBase = 3;

}  // namespace

// Material 2201 with 20 units gives row 1, second set: 14, 113, 213, 313. Another material or
// another number of units gives null, which Combine uses as its refusal.
const int* CItemAction::CombineCandidates(int material, int units) {
  const int m = material - kFirstMaterial;
  if (m < 0 || m >= kMaterialKinds || (units != kSmall && units != kLarge)) return nullptr;
  return kResults[m][units == kLarge ? 1 : 0];
}

// Accepts any item of category 3, even one without results; Combine refuses those later. An offer
// or result from an earlier opening is cleared.
bool CItemAction::CreateCombine(int slot) {
  if (ItemCategory(slot) != 3) return false;
  m_CombineSlot = slot;
  m_CombineCode = g_Invetory->GetItemDataFromSlot(slot)->code;
  m_CombineUnits = 0;
  m_CombineResult = -1;
  return true;
}

void CItemAction::CloseCombine() {
  m_CombineSlot = m_CombineCode = -1;
  m_CombineUnits = 0;
  m_CombineResult = -1;
}

// A result already made blocks a further run until the view is opened or closed again. The checks
// go from the rules to the units held to the free slot, and nothing is taken before all of them
// pass.
ActionResult CItemAction::Combine(int units) {
  if (m_CombineSlot < 0 || m_CombineResult >= 0) return ActionResult::kNothing;
  // Only the four crystals have results: anything else costs nothing and stays.
  if (CombineCandidates(m_CombineCode, units) == nullptr) return ActionResult::kRefused;
  const int held = g_Invetory->CheckItem(m_CombineCode);
  if (held < units) {
    // Remembers the size that was asked for, because CompleteWithJewel needs it to choose the
    // candidates. With 7 units held and 10 asked for, nothing is taken yet.
    m_CombineUnits = units;
    return ActionResult::kOffer;
  }
  if (g_Invetory->GetFreeSlotCount() == 0) return ActionResult::kRefused;
  FinishCombine(m_CombineCode, units, units);
  return ActionResult::kDone;
}

// Valid only after Combine has made an offer. The price is the same however many units are
// missing.
ActionResult CItemAction::CompleteWithJewel() {
  if (m_CombineSlot < 0 || m_CombineUnits == 0) return ActionResult::kNothing;
  const int units = m_CombineUnits;
  // The result needs a place before anything is paid.
  if (g_Invetory->GetFreeSlotCount() == 0) return ActionResult::kRefused;
  if (!PayJewel(kCombinePrice)) return ActionResult::kNoJewel;
  HookRegistPacket(kPacketUpdateUserInfo);
  HookRegistPacket(kPacketBuyItem, kCodeCombineJewel);
  m_CombineUnits = 0;
  // Takes every unit held but draws for the size offered: 7 units completed to 10 cost all 7 and
  // use the candidates for 10.
  FinishCombine(m_CombineCode, units, g_Invetory->CheckItem(m_CombineCode));
  return ActionResult::kDone;
}

// Callers must have checked that the code and units have candidates and that a slot is free, since
// the table is read here without a further test.
void CItemAction::FinishCombine(int code, int units, int take) {
  const int at = g_Invetory->GetItemSlot(code);
  if (at >= 0 && take > 0) {
    _INVENSLOT& s = *g_Invetory->GetSlot(at);
    s.count -= take;
    if (s.count <= 0) {
      // Registered before the deletion, while the number still refers to this stack.
      HookRegistPacket(kReqDeleteItem, at);
      g_Invetory->DeleteAllItemSlot(at);
    } else {
      HookRegistPacket(kPacketUpdateItemInfo, at);
    }
  }
  const int* candidates = CombineCandidates(code, units);
  // Each of the four candidates has the same chance.
  const int pick = static_cast<int>(lrand48() % kCombineCandidates);
  for (int i = 0; i < kCombineCandidates; ++i) m_CombineShown[i] = candidates[i];
  m_CombineResult = candidates[pick];
  // Adds 0 or 1 to the base, so the piece is of grade 3 or 4 with equal chance, whatever the size
  // of the combination.
  const int grade = kResultGradeBase + static_cast<int>(lrand48() % 2);
  if (g_Invetory->InsertItem(m_CombineResult, 1, grade) < 0)
    engine::Log("hero: the combination result %d found no place", m_CombineResult);
  HookCheckLobbyMission(kLobbyEventHeroAction, 0, 0);
  HookSaveInventory();
}
