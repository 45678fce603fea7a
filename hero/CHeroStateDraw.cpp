// Drawing the hero screen: the background, the roster list, the chosen hero's face, stats and
// worn equipment, the inventory grid with its filters and page, and the party arrangement; then
// the open window or popup on top (CHeroStateDrawPopups.cpp).
#include <algorithm>
#include <cstdio>

#include "battle/CEffectCtrl.h"
#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "hero/CHeroState.h"
#include "hero/HeroDrawUtil.h"
#include "hero/HeroSheets.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"

namespace {

// Picture kind for each equipment entry, numbered from 1. Entries 0 and 1 share kind 1, and
// entries 6 and 7 share kind 6, so both places of such a pair show the same empty icon.
constexpr int kEntryKind[kEquipEntries] = {1, 1, 2, 3, 4, 5, 6, 6, 7, 8};

}  // namespace

// Paints back to front: whatever is called later covers what came before, so the order of the
// calls below is the stacking order of the screen. Without graphics or controls nothing is drawn
// and m_pUnits keeps its former value.
void CHeroState::Draw(CUnitCtrl* units) {
  if (g_Grp == nullptr || m_pUI == nullptr) return;
  // Kept before any panel is drawn, because DrawUnit takes the units from here when the hero panel
  // or the arrangement calls it.
  m_pUnits = units;
  HeroFrame(kSheetHero, kHeroFrameBackground, 400, 266);
  if (m_Owner == kHeroOwnerField) DrawFieldBar();
  // The enforcement and jewel views take the left half; the grid beside them stays to pick from.
  const bool leftView = m_Popup == HeroPopup::kEnforce || m_Popup == HeroPopup::kJewel ||
                        m_Popup == HeroPopup::kJewelInsert || m_Popup == HeroPopup::kJewelDestroy;
  if (!leftView) DrawRoster();
  if (m_Tab == kHeroTabArrange) {
    DrawArrange();
  } else {
    if (!leftView) DrawHeroPanel();
    DrawGrid();
  }
  // Both windows can be open together, the worn item on the left and the bag item on the right.
  // They come after the grid so that they cover it.
  if (m_LeftSlot >= 0) DrawItemWindow(m_LeftSlot, kHeroPanelX, true);
  if (m_RightSlot >= 0) DrawItemWindow(m_RightSlot, 618, false);
  // Popups that are steps of one action share a drawing function, which looks at m_Popup again to
  // choose what to add.
  switch (m_Popup) {
    case HeroPopup::kEnforce:
      DrawEnforce();
      break;
    case HeroPopup::kUpgrade:
      DrawUpgrade();
      break;
    case HeroPopup::kOption:
      DrawOption();
      break;
    case HeroPopup::kJewel:
    case HeroPopup::kJewelInsert:
    case HeroPopup::kJewelDestroy:
      DrawJewel();
      break;
    case HeroPopup::kCombine:
    case HeroPopup::kCombineOffer:
    case HeroPopup::kCombineResult:
      DrawCombine();
      break;
    case HeroPopup::kSell:
    case HeroPopup::kSellAll:
      DrawSell();
      break;
    case HeroPopup::kInfo:
      DrawInfo();
      break;
    case HeroPopup::kSort:
      DrawSort();
      break;
    case HeroPopup::kExpand:
      DrawExpand();
      break;
    case HeroPopup::kPosition:
      DrawPosition();
      break;
    case HeroPopup::kNone:
      break;
  }
  // The controls come after the panels and popups; drawn earlier, the buttons would be hidden
  // under the popup frame.
  m_pUI->Draw();
  if (m_Effect > 0 && g_EffectCtrl != nullptr) g_EffectCtrl->Draw();
}

void CHeroState::DrawFieldBar() {
  // Over the field there is no lobby bar: the screen shows its own title and balances.
  g_Grp->FillRect(0, 0, 800, 52, 16, 20, 34, 255);
  // Lies over the last two rows of the bar, 50 and 51, as its lower edge.
  g_Grp->FillRect(0, 50, 800, 2, 200, 160, 80, 255);
  HeroText(HeroWord("영웅", "Heroes"), 24, 24, kAlignLeft, 24, 255, 214, 120);
  char line[48];
  std::snprintf(line, sizeof line, HeroWord("골드 %d", "Gold %d"), HeroGold());
  HeroText(line, 430, 24, kAlignLeft, 18, 255, 225, 120);
  std::snprintf(line, sizeof line, HeroWord("다이아 %d", "Diamonds %d"), HeroJewel());
  HeroText(line, 590, 24, kAlignLeft, 18, 150, 220, 255);
}

// Three numbers are in use here: row is the place in the visible list, index the place in the
// roster, and s->hero the hero's own number, which picks the face.
void CHeroState::DrawRoster() {
  if (g_UnitSlot == nullptr) return;
  // The sling's offset is added to every row, so a negative value moves the list up: at -kRowH,
  // row 1 stands where row 0 stood.
  const float scroll = m_pUI->GetSlingPos(1165, kSlingVertical);
  // Rows that are partly scrolled out are cut at the roster's edge. The loop leaves a row only
  // with continue, so EndClip is reached and the clip does not spill over to later drawing.
  g_Grp->SetClip(kRosterX, kRosterY, kRosterW, kRosterH);
  const int n = ListedHeroCount();
  for (int row = 0; row < n; ++row) {
    const int index = ListedHero(row);
    const _UNITSLOT* s = g_UnitSlot->GetSlot(index);
    if (s == nullptr || s->hero < 0) continue;
    const int top = kRosterY + static_cast<int>(scroll) + row * kRowH;
    // Skips rows that lie wholly above or below the list; rows that overlap an edge go on to the
    // clip.
    if (top + kRowH < kRosterY || top > kRosterY + kRosterH) continue;
    // The arrangement remembers its pick as a hero number, the normal view as a roster index, so
    // each needs its own comparison.
    const bool picked = m_Tab == kHeroTabArrange ? s->hero == m_ArrangePick : index == m_SelectHero;
    HeroFrame(kSheetHeroList, picked ? kFrameRowPicked : kFrameRow, 60, top + 40);
    HeroFrame(kSheetHeroList, kFrameFaceFirst + std::clamp(s->hero, 0, 7), 60, top + 34);
    char line[24];
    std::snprintf(line, sizeof line, "Lv %d", s->level);
    HeroText(line, 60, top + 68, kAlignCentre, 13, 255, 240, 200);
    if (g_UnitSlot->GetPartyPlace(s->hero) >= 0) HeroText("P", 22, top + 14, kAlignCentre, 14, 120, 230, 255);
  }
  g_Grp->EndClip();
}

// The panel's background is drawn before the checks, so it stays visible when there is no hero to
// show.
void CHeroState::DrawHeroPanel() {
  HeroFrame(kSheetHero, kFrameHeroPanel, kHeroPanelX, 266);
  if (g_UnitSlot == nullptr || g_Invetory == nullptr) return;
  const _UNITSLOT* s = g_UnitSlot->GetSlot(m_SelectHero);
  if (s == nullptr || s->hero < 0) return;
  // The hero itself when the owner has its unit (the lobby's party), else its face.
  if (!DrawUnit(s->hero, 186, 214))
    HeroFrame(kSheetHeroList, kFrameFaceFirst + std::clamp(s->hero, 0, 7), 180, 150);
  HeroFrame(kSheetHeroName, std::clamp(s->hero, 0, 7), 340, 92);
  ACCOUNTUNITINFO info;
  g_UnitSlot->GetTotalUnitAttr2(m_SelectHero, &info);
  char line[64];
  std::snprintf(line, sizeof line, "%s %d", HeroWord("레벨", "Level"), s->level);
  HeroText(line, 256, 128, kAlignLeft, 15, 255, 230, 160);
  // The roster learns a hero's hit points from its first battle.
  if (s->maxHp > 0)
    std::snprintf(line, sizeof line, "HP %d", s->maxHp);
  else
    std::snprintf(line, sizeof line, "HP -");
  HeroText(line, 256, 152, kAlignLeft, 15, 255, 255, 255);
  const struct {
    const char *ko, *en;
    int value;
  } bonus[] = {{"공격", "ATK", info.attackBonus},
               {"방어", "DEF", info.defenceBonus},
               {"체력", "HP", info.hpBonus},
               {"회복", "REC", info.stat3Bonus}};
  // Fills two columns and two rows: i = 3 lands at x = 256 + 92 = 348 and y = 184 + 26 = 210.
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, "%s +%d", HeroWord(bonus[i].ko, bonus[i].en), bonus[i].value);
    HeroText(line, 256 + 92 * (i % 2), 184 + 26 * (i / 2), kAlignLeft, 15, 170, 235, 170);
  }
  for (const HeroEquipPlace& p : kEquipPlaces) {
    HeroFrame(kSheetHero, kFrameEquipCell, p.x, p.y);
    // The result is an inventory slot, or negative when nothing is worn there.
    const int worn = g_UnitSlot->GetEquipItemSlot(*s, p.entry);
    if (worn < 0) {
      // Kinds start at 1, hence the -1: entry 9 has kind 8 and takes the eighth icon frame.
      HeroFrame(kSheetHero, kFrameEquipIconFirst + kEntryKind[p.entry] - 1, p.x, p.y);
      continue;
    }
    DrawItem(*g_Invetory, GetItemIconFrame(*g_Invetory->GetItemDataFromSlot(worn)), p.x, p.y, worn);
  }
}

void CHeroState::DrawGrid() {
  if (g_Invetory == nullptr) return;
  // The filter pictures are three plain frames followed by three lit ones: with m_Filter = 1,
  // button 1 uses the first frame + 4 and button 0 the first frame itself.
  for (int f = 0; f < 3; ++f)
    HeroFrame(kSheetInven, kFrameFilterFirst + f + (m_Filter == f ? 3 : 0), 760, 165 + 95 * f);
  for (int cell = 0; cell < kPageItems; ++cell) {
    // Centre of the cell. With four columns, cell 5 is column 1 of row 1, one and a half cells
    // from the grid's left and top edges.
    const int cx = kGridX + kCell / 2 + kCell * (cell % kGridCols),
              cy = kGridY + kCell / 2 + kCell * (cell / kGridCols);
    HeroFrame(kSheetHero, kFrameInvenCell, cx, cy);
    // Place in the list, not in the bag: with 16 cells to a page, cell 3 of page index 1 is list
    // entry 19. Entries past the end leave an empty cell.
    const int at = cell + kPageItems * m_Page;
    if (at >= m_ItemCount) continue;
    // The list holds inventory slot numbers, so its order can differ from the order in the bag.
    const int slot = m_ItemList[at];
    const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
    if (item == nullptr) continue;
    const _INVENSLOT& s = *g_Invetory->GetSlot(slot);
    HeroFrame(42, kGradeBadgeFirstFrame + std::clamp(s.grade, 0, 4), cx - 22, cy - 24);
    DrawItem(*g_Invetory, GetItemIconFrame(*item), cx, cy, slot);
    // Marks items already fed as enforcement material and the jewel picked for setting. The mark
    // is drawn after the item so that it is not covered.
    const bool chosen = m_Action.IsMaterial(slot) || m_Action.m_JewelPick == slot;
    if (chosen) HeroFrame(kSheetHero, kFramePick, cx, cy);
    if (CInventory::IsStackable(*item)) {
      char count[8];
      std::snprintf(count, sizeof count, "%d", s.count);
      HeroText(count, cx + 30, cy + 22, kAlignRight, 13, 255, 255, 255);
    }
    if (s.isNew) HeroText("N", cx + 26, cy - 24, kAlignRight, 12, 255, 120, 90);
  }
  char line[32];
  std::snprintf(line, sizeof line, "%d / %d", m_Page + 1, m_ItemCount / kPageItems + 1);
  HeroText(line, 535, 448, kAlignCentre, 16, 255, 255, 255);
  if (g_UnitSlot != nullptr) {
    std::snprintf(line, sizeof line, "%s %d/%d", HeroWord("가방", "Bag"), g_Invetory->GetInventoryCount(),
                  g_UnitSlot->invenSlots);
    HeroText(line, 452, 108, kAlignLeft, 13, 230, 220, 190);
  }
}

// Borrows the owner's unit for one drawing at another place. A false result tells the caller to
// draw the hero's face instead.
bool CHeroState::DrawUnit(int hero, int x, int y) {
  // The owner's units of the party (the lobby's plaza) are drawn where the hero now stands.
  if (m_pUnits == nullptr || m_Owner != kHeroOwnerLobby) return false;
  for (int row = 0; row < kPartyMax; ++row) {
    _UNITDATA* u = m_pUnits->GetUnit(row);
    if (u == nullptr || u->unitId != hero || u->spriteBase < 0) continue;
    // The unit still belongs to the owner's scene. Its position is put back right after drawing,
    // or the hero would stay at the hero screen's coordinates in the lobby.
    const int keepX = u->x, keepY = u->y;
    u->x = x;
    u->y = y;
    m_pUnits->Unit_BattleDraw(row, -1);
    u->x = keepX;
    u->y = keepY;
    return true;
  }
  return false;
}

void CHeroState::DrawArrange() {
  if (g_UnitSlot == nullptr) return;
  HeroFrame(kSheetPosition, kFramePositionTitle, 456, 80);
  for (int p = 0; p < kPartyMax; ++p) {
    const int x = kPositionX[p], y = kPositionY[p];
    HeroFrame(kSheetHero, kFramePad, x, y - 4);
    // The party stores hero numbers by position; a negative number is an empty place, which still
    // gets its pad, title and level.
    const int hero = g_UnitSlot->party[p];
    if (hero >= 0) {
      if (!DrawUnit(hero, x, y + 14))
        HeroFrame(kSheetHeroList, kFrameFaceFirst + std::clamp(hero, 0, 7), x, y - 20);
      if (hero == m_ArrangePick) HeroFrame(kSheetHero, kFramePick, x, y - 20);
    }
    HeroFrame(kSheetPosition, kFramePositionTitleFirst + p, x, y + 22);
    char line[32];
    // This level belongs to the position, whichever hero stands on it.
    std::snprintf(line, sizeof line, "Lv %d", g_UnitSlot->GetPositionBuff(p));
    HeroText(line, x + 58, y - 44, kAlignRight, 13, 255, 230, 150);
  }
}
