// The draws of a bought box into the inventory: one item for a single box, ten with their flying
// card paths for a group box, and the start and end of the reveal that shows them.
#include <algorithm>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"
#include "shop/CShop.h"
#include "shop/ShopRandom.h"

namespace {

constexpr int kPathStep = 18;
constexpr int kPathFromX = 400, kPathFromY = 240;
constexpr int kGroupColumns = 5;
constexpr int kRepeatX = 194, kButtonY = 387, kOkX = 606, kOkAloneX = 400;
constexpr int kGroupOkY = 446;                       // below the lower row of cards
constexpr int kFrameRepeat = 8, kFrameRevealOk = 9;  // of "shop/ui_shop"
constexpr int kGroupX0 = 120, kGroupDx = 140, kGroupTopY = 120, kGroupBottomY = 320;

int AccountLevel() {
  return g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 1;
}

bool LobbyTutorial() {
  return g_LobbyScript != nullptr && g_LobbyScriptSet;
}

}  // namespace

bool CShop::MakeRandomBox() {
  m_DrawnCount = 0;
  if (g_Invetory == nullptr) return false;
  DrawnItem item;
  if (!DrawBoxItem(*g_Invetory, AccountLevel(), m_BoxKind, true, LobbyTutorial(), &item)) return false;
  const int slot = g_Invetory->InsertItem(item.code, 1, item.grade);
  if (slot < 0) return false;
  m_DrawnItems[m_DrawnCount++] = slot;
  engine::Log("shop: box %d gave item %d grade %d (tier %d)", m_BoxKind, item.code, item.grade, item.tier);
  return true;
}

bool CShop::MakeRandomGroup() {
  m_DrawnCount = 0;
  if (g_Invetory == nullptr || (m_BoxKind != kBoxGroupWeapon && m_BoxKind != kBoxGroupArmour)) return false;
  for (int i = 0; i < kGroupDrawCount; ++i) {
    DrawnItem item;
    if (!DrawBoxItem(*g_Invetory, AccountLevel(), m_BoxKind, false, false, &item)) break;
    const int grade = DrawGroupGrade(m_BoxKind, i);
    const int slot = g_Invetory->InsertItem(item.code, 1, grade);
    if (slot < 0) break;
    m_DrawnItems[m_DrawnCount++] = slot;
  }
  BuildCardPaths();
  engine::Log("shop: group box %d gave %d items", m_BoxKind, m_DrawnCount);
  return m_DrawnCount > 0;
}

void CShop::BuildCardPaths() {
  for (int i = 0; i < kGroupDrawCount; ++i) {
    const int x = kGroupX0 + (i % kGroupColumns) * kGroupDx;
    const int y = i < kGroupColumns ? kGroupTopY : kGroupBottomY;
    m_CardPathCount[i] = 0;
    CUtil::PointMove(m_CardPath[i], kPathFromX, kPathFromY, x, y, kPathStep, &m_CardPathCount[i],
                     kCardPathMax);
  }
}

void CShop::StartReveal(int kind, bool fromMail) {
  m_BoxKind = kind;
  m_FromMail = fromMail;
  // The items are drawn and stored with the price in one save before the show begins, so that
  // nothing paid for is lost if the game ends during the reveal.
  const bool drawn = kind <= kBoxGroupArmour ? MakeRandomGroup() : MakeRandomBox();
  if (g_FileManager != nullptr) g_FileManager->SaveInventory();
  if (!drawn) {
    engine::Log("shop: box %d drew nothing", kind);
    return;
  }
  m_RevealState = kRevealVeil;
  m_VeilAlpha = m_Fade = m_GlowCount = m_Alpha = m_RevealFrames = 0;
  m_Scale = m_Scale2 = 1.f;
  for (int id = kShopCardFirst; id <= kShopCardLast; ++id) m_pUI->SetEnable(id, 0);
  // The row does not scroll under the reveal, whose buttons lie over it.
  for (int id :
       {kShopScroller, kShopList, kShopTabFirst, kShopTabGoldButton, kShopTabCostumeButton, kShopClose})
    m_pUI->SetEnable(id, 0);
}

void CShop::ShowRevealButtons() {
  for (int id = kShopCardFirst; id <= kShopCardLast; ++id) m_pUI->SetEnable(id, 0);
  m_pUI->SetEnable(kShopList, 0);
  if (m_BoxKind >= kBoxWeapon && !m_FromMail) {
    m_pUI->Create(kUITypeButton, kShopRepeat, kRepeatX, kButtonY, 0, 0);
    m_pUI->SetImage(kShopRepeat, kShopSheetFrame, kFrameRepeat);
  }
  const bool repeat = m_BoxKind >= kBoxWeapon && !m_FromMail;
  m_pUI->Create(kUITypeButton, kShopRevealOk, repeat ? kOkX : kOkAloneX,
                m_DrawnCount > 1 ? kGroupOkY : kButtonY, 0, 0);
  m_pUI->SetImage(kShopRevealOk, kShopSheetFrame, kFrameRevealOk);
}

void CShop::EndReveal() {
  if (m_pUI == nullptr) return;
  m_RevealState = kRevealNone;
  m_pUI->Destroy(kShopRepeat);
  m_pUI->Destroy(kShopRevealOk);
  for (int id = kShopCardFirst; id < kShopCardFirst + m_CardCount; ++id) m_pUI->SetEnable(id, 1);
  for (int id : {kShopTabFirst, kShopTabGoldButton, kShopTabCostumeButton, kShopClose})
    m_pUI->SetEnable(id, 1);
  m_pUI->SetEnable(kShopList, m_Tab == kShopTabBox ? 1 : 0);
}
