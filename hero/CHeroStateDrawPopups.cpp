// Drawing what opens over the hero screen: the item windows, the enforcement and its grade
// upgrade, the option change, the jewel screen, the material combination with its roulette, the
// sell confirmations, the hero info, the sort popup, the inventory expansion and a position's raise.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "hero/CHeroState.h"
#include "hero/HeroDrawUtil.h"
#include "hero/HeroSheets.h"
#include "hero/HeroTables.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"

namespace {

// Needs the inventory to exist. A slot without item data draws nothing, so callers may pass one
// that holds no item.
void Icon(int slot, int x, int y) {
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
  if (item != nullptr) DrawItem(*g_Invetory, GetItemIconFrame(*item), x, y, slot);
}

// Name, stats, level and options of the item, from (left, top) down.
void ItemLines(int slot, int left, int top) {
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
  if (item == nullptr) return;
  const _INVENSLOT& s = *g_Invetory->GetSlot(slot);
  // The stats below are base values times this factor, cut to whole numbers: a base of 15 with a
  // factor of 1.1 shows 16, not 16.5.
  const float factor = CInventory::GetUpgradeFactor(s.upgrade);
  HeroText(item->name, left, top, kAlignLeft, 16, 255, 236, 170);
  char line[120];
  const char* grades[] = {"N", "U", "R", "E", "L"};
  std::snprintf(line, sizeof line, "%s %s  +%d", HeroWord("등급", "Grade"), grades[std::clamp(s.grade, 0, 4)],
                s.upgrade);
  HeroText(line, left, top + 22, kAlignLeft, 14, 200, 220, 255);
  // From here y moves only when a line is really drawn, so missing stats and options leave no
  // gaps. With two stats present, the first option stands at top + 44 + 2 * 20 = top + 84.
  int y = top + 44;
  const struct {
    const char *ko, *en;
    int value;
  } stats[] = {{"공격", "Attack", item->attack},
               {"방어", "Defence", item->defence},
               {"체력", "HP", item->hp},
               {"회복", "Recovery", item->stat3}};
  for (const auto& st : stats) {
    if (st.value == 0) continue;
    std::snprintf(line, sizeof line, "%s %d", HeroWord(st.ko, st.en), static_cast<int>(st.value * factor));
    HeroText(line, left, y, kAlignLeft, 14, 255, 255, 255);
    y += 20;
  }
  for (int p = 0; p < kOptionPlaces; ++p) {
    const char* text = GetItemOptionText(*g_Invetory, slot, p);
    if (text[0] == '\0') continue;
    HeroText(text, left, y, kAlignLeft, 13, 150, 235, 150);
    y += 18;
  }
  int jewels = 0;
  // A negative entry is an empty jewel place, so only entries from 0 up are counted.
  for (int32_t j : s.jewel) jewels += j >= 0 ? 1 : 0;
  const int places = g_Invetory->GetTotalJewelSlot(slot);
  // An item that is itself a jewel gets no such line, nor does equipment without places.
  if (places > 0 && item->kind != kItemKindJewel) {
    std::snprintf(line, sizeof line, "%s %d/%d", HeroWord("보석", "Jewels"), jewels, places);
    HeroText(line, left, y, kAlignLeft, 13, 255, 170, 220);
  }
}

}  // namespace

// Call this before drawing the popup's own contents, because the shade darkens everything already
// on the screen between y = 52 and y = 480. The title bar above stays bright.
void CHeroState::DrawPopupFrame(int title) {
  g_Grp->FillRectAlpha(0, 52, 800, 428, 0, 0, 0, 120);
  HeroFrame(kSheetHero, kFramePopup, 400, 240);
  HeroFrame(kSheetBuildupFont, title, 400, 112);
}

// Everything is placed relative to cx, so the worn window and the bag window have the same layout
// on either side of the screen.
void CHeroState::DrawItemWindow(int slot, int cx, bool worn) {
  HeroFrame(kSheetHero, kFrameItemWindow, cx, 266);
  HeroText(worn ? HeroWord("착용 중", "Worn") : HeroWord("가방", "In the bag"), cx - 130, 130, kAlignLeft, 13,
           200, 200, 200);
  Icon(slot, cx - 104, 212);
  ItemLines(slot, cx - 52, 160);
}

// Fills the left half, centred on x = 210, while the grid on the right stays usable for picking
// materials.
void CHeroState::DrawEnforce() {
  HeroFrame(kSheetHero, kFrameWide, 210, 266);
  HeroFrame(kSheetBuildupFont, m_Action.IsEnforceTop() ? kTitleUpgrade : kTitleEnforce, 210, 78);
  const int slot = m_Action.m_EnforceSlot;
  const _INVENSLOT* s = g_Invetory != nullptr ? g_Invetory->GetSlot(slot) : nullptr;
  // Without an item only the empty panel and its title remain.
  if (s == nullptr || s->item < 0) return;
  HeroFrame(kSheetBuildup, kFrameBuildupRing, 210, 170);
  Icon(slot, 210, 170);
  // While the veil is drawn the materials circle the item.
  const int n = m_Action.GetMaterialCount();
  // Counts just the filled places, unlike i, so the circling materials are spaced evenly: three of
  // them start a third of a turn apart even if an empty place lies between them.
  int k = 0;
  for (int i = 0; i < kMaterialPlaces; ++i) {
    int x = 90 + 60 * i, y = 300;
    if (m_AnimFrames > 0 && m_Action.m_Material[i] >= 0) {
      // The angle is the material's share of the circle plus a turn that follows m_AnimFrames. At
      // 0.12 radians a frame, one round takes about 52 frames. The max keeps the divisor above
      // zero.
      const float a = 6.2832f * (static_cast<float>(k++) / static_cast<float>(std::max(n, 1))) +
                      static_cast<float>(m_AnimFrames) * 0.12f;
      x = 210 + static_cast<int>(80.f * std::cos(a));
      y = 170 + static_cast<int>(80.f * std::sin(a));
    } else {
      HeroFrame(kSheetHero, kFrameMaterialPlace, x, y);
    }
    // Outside the animation x and y are still the place in the row, 60 pixels apart from x = 90;
    // during it they are the point on the circle.
    if (m_Action.m_Material[i] >= 0) Icon(m_Action.m_Material[i], x, y);
  }
  // Painted after the item and the materials so that it darkens them as m_Veil grows. The texts
  // below come later and stay readable.
  if (m_Veil > 0) {
    g_Grp->FillRectAlpha(20, 56, 380, 410, 0, 0, 0, m_Veil);
    HeroFrame(kSheetHero, kFrameVeil, 210, 170);
  }
  // The checked grade is used as the table index below, so a grade out of range cannot read past
  // g_EnforceNextExp.
  const int g = ValidGrade(s->grade);
  char line[96];
  int gain = 0;
  // Only a preview: it sums what the chosen materials would give by their grade and leaves the
  // item unchanged.
  for (int m : m_Action.m_Material)
    if (m >= 0) gain += CItemAction::MaterialExp(g_Invetory->GetSlot(m)->grade);
  // The need grows evenly with the level: at level 4 it is five times the grade's table value.
  const int next = (ValidLevel(s->upgrade) + 1) * g_EnforceNextExp[g];
  std::snprintf(line, sizeof line, "+%d   %s %d / %d", s->upgrade, HeroWord("경험", "EXP"), s->enforceExp,
                next);
  HeroText(line, 210, 240, kAlignCentre, 15, 255, 255, 255);
  HeroFrame(kSheetHero, kHeroFrameExpBack, 210, 262);
  // Length of the 196 pixel bar. Multiplying first keeps the whole-number division from losing the
  // fraction: 50 of 200 gives 50 * 196 / 200 = 49. Experience beyond the need stops at the full
  // bar.
  const int fill = std::clamp(s->enforceExp * 196 / std::max(next, 1), 0, 196);
  if (fill > 0) g_Grp->FillRect(112, 257, fill, 10, 250, 190, 60, 255);
  std::snprintf(line, sizeof line, "%s +%d", HeroWord("재료 경험", "Materials give"), gain);
  HeroText(line, 210, 345, kAlignCentre, 14, 170, 235, 170);
  // At the top level the price is in diamonds and pays for a grade. The text for an item that
  // cannot rise further has no number in it; snprintf ignores the spare argument.
  if (m_Action.IsEnforceTop()) {
    std::snprintf(line, sizeof line,
                  m_Action.CanUpgrade() ? HeroWord("등급 올리기: 다이아 %d", "Grade up: %d diamonds")
                                        : HeroWord("최고 등급 · 최대", "Top grade, at its maximum"),
                  m_Action.GetEnforcePrice());
  } else {
    std::snprintf(line, sizeof line, HeroWord("골드 %d", "%d gold"), m_Action.GetEnforcePrice());
  }
  HeroText(line, 150, 420, kAlignLeft, 16, 255, 220, 90);
  HeroText(HeroWord("아래 장비를 눌러 재료로 넣으세요", "Touch equipment in the bag to feed it"), 210, 378,
           kAlignCentre, 12, 220, 220, 220);
}

// Serves both before and after the grade rises. Control 1137 tells which: while it exists the
// item's grade is taken as the new one, otherwise as the one about to be raised.
void CHeroState::DrawUpgrade() {
  DrawPopupFrame(kTitleUpgrade);
  const int slot = m_Action.m_EnforceSlot;
  const _INVENSLOT* s = g_Invetory->GetSlot(slot);
  if (s == nullptr || s->item < 0) return;
  HeroFrame(kSheetBuildup, kFrameBuildupRing, 373, 180);
  Icon(slot, 373, 180);
  char line[96];
  const char* grades[] = {"N", "U", "R", "E", "L"};
  const int g = ValidGrade(s->grade);
  // A flash that pulses: the strength goes in steps of 4 from 0 to 156 and repeats every 40
  // frames. With 45 frames left it is 180 % 160 = 20.
  if (m_AnimFrames > 0) g_Grp->FillRectAlpha(180, 90, 440, 300, 255, 230, 150, (m_AnimFrames * 4) % 160);
  // For grade 2 this reads "U -> R" while control 1137 exists and "R -> E" when it does not. The
  // max and min keep both letters inside the table.
  std::snprintf(line, sizeof line, "%s -> %s",
                grades[m_pUI->GetSlotIndex(1137) >= 0 ? std::max(g - 1, 0) : g],
                grades[m_pUI->GetSlotIndex(1137) >= 0 ? g : std::min(g + 1, 4)]);
  HeroText(line, 400, 280, kAlignCentre, 20, 255, 236, 170);
  std::snprintf(line, sizeof line, HeroWord("다이아 %d", "%d diamonds"), g_EnfoceUpGradePrice[g]);
  // The price is shown only as long as the grade is still to be bought.
  if (m_pUI->GetSlotIndex(1137) < 0) HeroText(line, 400, 330, kAlignCentre, 16, 140, 220, 255);
}

// Has three looks: stars while the change runs, old and new options side by side once it is done,
// and just the current options before it.
void CHeroState::DrawOption() {
  g_Grp->FillRectAlpha(0, 52, 800, 428, 0, 0, 0, 120);
  HeroFrame(kSheetHero, kFrameWide, 400, 266);
  HeroFrame(kSheetHero, kFrameWide, 400 + 1, 266);
  HeroFrame(kSheetBuildupFont, kTitleOption, 400, 78);
  const int slot = m_Action.m_OptionSlot;
  Icon(slot, 400, 150);
  char line[64];
  if (m_Action.IsOptionChanging()) {
    // One more star appears every 40 counts, from one to four, then it starts over: a counter of
    // 85 gives 2, so three stars are drawn.
    const int shown = m_Action.m_OptionCounter / 40 % 4;
    for (int i = 0; i <= shown; ++i) HeroText("*", 360 + 26 * i, 220, kAlignCentre, 22, 255, 220, 120);
  } else {
    int y = 210;
    for (int p = 0; p < kOptionPlaces; ++p) {
      const char* text = GetItemOptionText(*g_Invetory, slot, p);
      if (text[0] == '\0') continue;
      // The old text comes from the same option place p, so each old option stands on the line of
      // the one that replaced it.
      if (m_Action.m_OptionDone && m_OldOptions[p][0] != '\0')
        HeroText(m_OldOptions[p], 270, y, kAlignLeft, 13, 170, 170, 170);
      // Moves right after a change to leave room for the old text at x = 270.
      HeroText(text, m_Action.m_OptionDone ? 420 : 330, y, kAlignLeft, 14, 150, 235, 150);
      y += 20;
    }
  }
  std::snprintf(line, sizeof line, HeroWord("다이아 %d", "%d diamonds"), kOptionChangePrice);
  HeroText(line, 250, 350, kAlignCentre, 15, 140, 220, 255);
}

// The item, its jewel places and the price are drawn for all three jewel popups; the two questions
// are then laid over them.
void CHeroState::DrawJewel() {
  HeroFrame(kSheetHero, kFrameWide, 210, 266);
  HeroFrame(kSheetBuildupFont, kTitleJewel, 210, 78);
  const int slot = m_Action.m_EnchantSlot;
  // Also guards the slot reference below, which is taken without a check of its own.
  if (g_Invetory->GetItemDataFromSlot(slot) == nullptr) return;
  Icon(slot, 68, 144);
  ItemLines(slot, 110, 120);
  const _INVENSLOT& s = *g_Invetory->GetSlot(slot);
  const int places = g_Invetory->GetTotalJewelSlot(slot);
  for (int p = 0; p < places; ++p) {
    HeroFrame(kSheetHero, kFrameMaterialPlace, 110 + 64 * p, 330);
    // A jewel place stores an item code, not an inventory slot. That is why the lookup is
    // GetItemData and DrawItem is given -1 for the slot.
    if (s.jewel[p] >= 0) {
      if (const _ITEMDATA* jewel = g_Invetory->GetItemData(s.jewel[p]))
        DrawItem(*g_Invetory, GetItemIconFrame(*jewel), 110 + 64 * p, 330, -1);
    }
  }
  HeroText(HeroWord("다이아 5: 보석 모두 파괴", "5 diamonds: destroy all jewels"), 150, 394, kAlignLeft, 12,
           140, 220, 255);
  // The question appears only with a jewel chosen, and shows the jewel on the left and the item
  // that receives it on the right.
  if (m_Popup == HeroPopup::kJewelInsert && m_Action.m_JewelPick >= 0) {
    DrawPopupFrame(kTitleJewel);
    Icon(m_Action.m_JewelPick, 300, 230);
    Icon(slot, 500, 230);
    HeroText(HeroWord("이 보석을 박을까요?", "Set this jewel?"), 400, 290, kAlignCentre, 16, 255, 255, 255);
  }
  if (m_Popup == HeroPopup::kJewelDestroy) {
    DrawPopupFrame(kTitleJewel);
    HeroText(HeroWord("보석과 보석 옵션이 모두 사라집니다.", "Every jewel and its options will be gone."),
             400, 220, kAlignCentre, 15, 255, 255, 255);
    HeroText(HeroWord("다이아 5", "5 diamonds"), 400, 260, kAlignCentre, 16, 140, 220, 255);
  }
}

void CHeroState::DrawCombine() {
  DrawPopupFrame(kTitleCombine);
  char line[96];
  // No material chosen means no code to look up, so the count is simply 0.
  const int held = m_Action.m_CombineCode >= 0 ? g_Invetory->CheckItem(m_Action.m_CombineCode) : 0;
  if (m_Popup == HeroPopup::kCombineResult) {
    // The highlight moves every four frames: a counter of 9 gives 9 / 4 = 2 and one of 7 gives 1,
    // wrapped to the number of candidates. At 0 the pick is -1, which hands the highlight over to
    // the real result.
    const int pick = m_Roulette > 0 ? (m_Roulette / 4) % kCombineCandidates : -1;
    for (int i = 0; i < kCombineCandidates; ++i) {
      const int code = m_Action.m_CombineShown[i];
      // While the roulette runs the light goes by position; afterwards it goes by item code.
      const bool lit = pick >= 0 ? i == pick : code == m_Action.m_CombineResult;
      HeroFrame(kSheetHero, lit ? kFramePick : kFrameInvenCell, 250 + 100 * i, 230);
      if (const _ITEMDATA* item = g_Invetory->GetItemData(code))
        DrawItem(*g_Invetory, GetItemIconFrame(*item), 250 + 100 * i, 230, -1);
    }
    // The name waits until the roulette stands still, otherwise it would give the result away.
    if (m_Roulette == 0)
      if (const _ITEMDATA* item = g_Invetory->GetItemData(m_Action.m_CombineResult))
        HeroText(item->name, 400, 320, kAlignCentre, 18, 255, 236, 170);
    return;
  }
  if (const _ITEMDATA* item = g_Invetory->GetItemData(m_Action.m_CombineCode)) {
    DrawItem(*g_Invetory, GetItemIconFrame(*item), 300, 200, -1);
    std::snprintf(line, sizeof line, "%s x %d", item->name, held);
    HeroText(line, 350, 200, kAlignLeft, 16, 255, 255, 255);
  }
  // The offer names the missing units: with 10 needed and 7 held it says 3, and never less than 0.
  // The price is the same however many are missing.
  if (m_Popup == HeroPopup::kCombineOffer) {
    std::snprintf(
        line, sizeof line,
        HeroWord("재료가 %d개 모자랍니다. 다이아 %d개로 채울까요?", "%d short. Complete it for %d diamonds?"),
        std::max(m_Action.m_CombineUnits - held, 0), kCombinePrice);
    HeroText(line, 400, 270, kAlignCentre, 15, 255, 220, 120);
  } else {
    HeroText(HeroWord("재료를 모아 장비를 만듭니다", "Combine materials into equipment"), 400, 260,
             kAlignCentre, 15, 220, 220, 220);
  }
}

// One function for two questions: a single item with its price, or the sale by grade with its
// switches and total.
void CHeroState::DrawSell() {
  DrawPopupFrame(m_Popup == HeroPopup::kSell ? kTitleSell : kTitleSellAll);
  char line[96];
  if (m_Popup == HeroPopup::kSell) {
    Icon(m_SellTarget, 400, 200);
    std::snprintf(line, sizeof line, HeroWord("%d 골드에 팝니다", "Sell for %d gold"),
                  CItemAction::SellPrice(m_SellTarget));
    HeroText(line, 400, 270, kAlignCentre, 17, 255, 220, 90);
    return;
  }
  // In the order of m_SellGrade, which is read with the same index.
  const char* labels[kSellSwitches] = {"N", "U", "R", "E", "L", "ALL"};
  for (int i = 0; i < kSellSwitches; ++i) {
    const int x = 230 + 60 * i;
    HeroFrame(kSheetHero, m_SellGrade[i] ? kFrameSwitchOn : kFrameSwitchOff, x + 15, 199);
    HeroText(labels[i], x + 15, 232, kAlignCentre, 14, 255, 255, 255);
  }
  // Adds up the whole list, not just the page in view, and is worked out anew at each drawing, so
  // the total follows the switches at once.
  int sum = 0;
  for (int i = 0; i < m_ItemCount; ++i) {
    const int slot = m_ItemList[i], c = ItemCategory(slot);
    // Items of categories 0 and 3 never count towards the total, whatever the switches say.
    if (c == 3 || c == 0) continue;
    // The switch for all is tested first and lets any grade through; otherwise the item's own
    // grade must be switched on.
    if (m_SellGrade[kSellAllSwitch] || m_SellGrade[ValidGrade(g_Invetory->GetSlot(slot)->grade)])
      sum += CItemAction::SellPrice(slot);
  }
  std::snprintf(line, sizeof line, HeroWord("합계 %d 골드", "%d gold in all"), sum);
  HeroText(line, 400, 290, kAlignCentre, 17, 255, 220, 90);
}

// An empty or unknown roster entry leaves just the popup frame.
void CHeroState::DrawInfo() {
  DrawPopupFrame(kTitleInfo);
  const _UNITSLOT* s = g_UnitSlot != nullptr ? g_UnitSlot->GetSlot(m_SelectHero) : nullptr;
  if (s == nullptr || s->hero < 0) return;
  HeroFrame(kSheetHeroList, kFrameFaceFirst + std::clamp(s->hero, 0, 7), 260, 210);
  HeroFrame(kSheetHeroName, std::clamp(s->hero, 0, 7), 260, 262);
  ACCOUNTUNITINFO info;
  g_UnitSlot->GetTotalUnitAttr2(m_SelectHero, &info);
  char line[96];
  // Each row pairs the hero's own value on the left with a bonus from gear on the right. The names
  // and bonus tables below must keep the same order, and row 1 must stay the hit points, since the
  // loop treats that row specially.
  const int lines[][2] = {
      {s->level, info.attackBonus}, {s->maxHp, info.defenceBonus}, {s->awaken, info.hpBonus}};
  const char* names[][2] = {{"레벨", "Level"}, {"최대 HP", "Max HP"}, {"각성", "Awakening"}};
  const char* bonus[][2] = {{"장비 공격", "Gear ATK"}, {"장비 방어", "Gear DEF"}, {"장비 체력", "Gear HP"}};
  for (int i = 0; i < 3; ++i) {
    // The hit points are known once the hero has been in a battle.
    if (i == 1 && lines[i][0] <= 0)
      std::snprintf(line, sizeof line, "%s -", HeroWord(names[i][0], names[i][1]));
    else
      std::snprintf(line, sizeof line, "%s %d", HeroWord(names[i][0], names[i][1]), lines[i][0]);
    HeroText(line, 340, 180 + 30 * i, kAlignLeft, 15, 255, 255, 255);
    std::snprintf(line, sizeof line, "%s +%d", HeroWord(bonus[i][0], bonus[i][1]), lines[i][1]);
    HeroText(line, 480, 180 + 30 * i, kAlignLeft, 15, 170, 235, 170);
  }
  // The second number depends on both the hero and its present level.
  std::snprintf(line, sizeof line, "%s %d/%d", HeroWord("경험치", "EXP"), s->exp,
                g_UnitSlot->GetLevelExp(s->hero, s->level));
  HeroText(line, 340, 280, kAlignLeft, 14, 255, 230, 160);
}

// Draws only the frame around the chosen order, four to a row. Pick 5 is column 1 of row 1, so its
// centre is x = 302, y = 240, and the frame reaches 46 pixels to each side and 28 up and down.
void CHeroState::DrawSort() {
  DrawPopupFrame(kTitleSort);
  const int x = 206 + 96 * (m_SortPick % 4), y = 170 + 70 * (m_SortPick / 4);
  g_Grp->DrawRect(x - 46, y - 28, 92, 56, 255, 220, 90, 3);
}

void CHeroState::DrawExpand() {
  DrawPopupFrame(kTitleExpand);
  char line[96];
  if (g_UnitSlot != nullptr) {
    // The new size is capped at kExpandMax, so a last step smaller than kExpandStep is shown as it
    // really ends, and a full-size bag shows the same number twice.
    std::snprintf(line, sizeof line, HeroWord("가방 %d칸 -> %d칸", "Bag %d -> %d places"),
                  g_UnitSlot->invenSlots, std::min(g_UnitSlot->invenSlots + kExpandStep, kExpandMax));
    HeroText(line, 400, 220, kAlignCentre, 17, 255, 255, 255);
  }
  std::snprintf(line, sizeof line, HeroWord("다이아 %d", "%d diamonds"), kExpandPrice);
  HeroText(line, 400, 260, kAlignCentre, 16, 140, 220, 255);
}

// Uses the same frame and title as the hero info; the position's own title picture below shows
// which one is meant.
void CHeroState::DrawPosition() {
  DrawPopupFrame(kTitleInfo);
  HeroFrame(kSheetPosition, kFramePositionTitleFirst + m_PositionSel, 400, 180);
  char line[96];
  if (g_UnitSlot == nullptr) return;
  // The next level is capped, so a position at its highest level shows the same number on both
  // sides.
  std::snprintf(line, sizeof line, "Lv %d -> %d", g_UnitSlot->GetPositionBuff(m_PositionSel),
                std::min(g_UnitSlot->GetPositionBuff(m_PositionSel) + 1, kPositionBuffMax));
  HeroText(line, 400, 220, kAlignCentre, 18, 255, 255, 255);
  std::snprintf(line, sizeof line, HeroWord("골드 %d", "%d gold"),
                g_UnitSlot->GetPositionUpgradCost(m_PositionSel));
  HeroText(line, 400, 260, kAlignCentre, 16, 255, 220, 90);
}
