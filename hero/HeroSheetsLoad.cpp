// The sheets of the hero screen by slot, as the lobby loads them.
#include "hero/HeroSheetsLoad.h"

#include <cstdio>

#include "render/Graphics.h"

namespace {

// Loads and unloads sprites by fixed slot number, from two tables and a numbered run of effect
// sheets. LoadHeroSheets brings in the popup sheets through LoadPopupSheets first, and
// UnloadHeroSheets walks the same tables, so a sheet added to a table is also released. Without
// g_Grp each function returns at once.
struct Sheet {
  int slot;
  const char* name;
};
constexpr Sheet kSheets[] = {
    {34, "herostate/ui_hero"},         {35, "herostate/ui_herolist"},   {36, "herostate/ui_heroname"},
    {37, "herostate/ui_inven"},        {38, "herostate/ui_inven_font"}, {39, "herostate/ui_position"},
    {40, "enforce/ui_buildup"},        {41, "enforce/ui_buildup_font"}, {42, "uipop/ui_popup"},
    {43, "uipop/ui_popup_attrfont"},   {44, "uipop/ui_popup_font"},     {45, "uipop/ui_popup_make"},
    {46, "uipop/ui_popup_upgradefont"}};
constexpr int kEffectFirstSlot = 47, kEffects = 7;
// The message popup's frame and buttons, which only the lobby's loading brings.
constexpr Sheet kPopupSheets[] = {
    {23, "lobby/ui_button"}, {24, "lobby/ui_button_font"}, {25, "lobby/ui_common"}};

}  // namespace

void LoadPopupSheets() {
  if (g_Grp == nullptr) return;
  for (const Sheet& s : kPopupSheets) g_Grp->LoadSprite(s.slot, s.name);
}

void LoadHeroSheets() {
  if (g_Grp == nullptr) return;
  LoadPopupSheets();
  for (const Sheet& s : kSheets) g_Grp->LoadSprite(s.slot, s.name);
  for (int i = 0; i < kEffects; ++i) {
    char name[32];
    // Names count from 1 and slots from 47: i = 0 puts enforce/effect_1 in slot 47, i = 6 puts
    // enforce/effect_7 in slot 53.
    std::snprintf(name, sizeof name, "enforce/effect_%d", i + 1);
    g_Grp->LoadSprite(kEffectFirstSlot + i, name);
  }
}

void UnloadHeroSheets() {
  if (g_Grp == nullptr) return;
  // The popup sheets go as well, including those loaded by a separate LoadPopupSheets call.
  for (const Sheet& s : kPopupSheets) g_Grp->UnloadSprite(s.slot);
  for (const Sheet& s : kSheets) g_Grp->UnloadSprite(s.slot);
  for (int i = 0; i < kEffects; ++i) g_Grp->UnloadSprite(kEffectFirstSlot + i);
}
