// The lobby load: the lobby music, then every sheet of the lobby's screens, a few per frame, and
// the lobby's second control table for its friend screens.
#include "frame/CLoadManager.h"
#include "frame/LoadSteps.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace {

// Each entry pairs a sheet slot of g_Grp with the file that goes into it, and each table is one
// frame's work. No slot appears twice across the sixteen tables. A new entry must keep to that,
// since a second file in a slot would leave one screen drawing another screen's picture.
constexpr SheetDef kStep1[] = {{87, "battle_shadow"},
                               {28, "lobby/ui_main_back"},
                               {29, "lobby/ui_main"},
                               {30, "lobby/ui_main_font"},
                               {31, "lobby/ui_technical"}};
constexpr SheetDef kStep2[] = {
    {33, "lobby/ui_event"}, {32, "lobby/ui_raid"}, {22, "lobby/ui_back"}, {23, "lobby/ui_button"}};
constexpr SheetDef kStep3[] = {
    {24, "lobby/ui_button_font"}, {25, "lobby/ui_common"}, {26, "lobby/ui_number"}, {27, "lobby/ui_title"}};
constexpr SheetDef kStep4[] = {{11, "option/ui_option"},
                               {12, "option/ui_option_font"},
                               {13, "letter/ui_letter"},
                               {14, "letter/ui_letter_font"}};
constexpr SheetDef kStep5[] = {{15, "mission/ui_misson"},
                               {16, "mission/ui_misson_font"},
                               {17, "mission/ui_misson_day"},
                               {18, "mission/ui_misson_relay"},
                               {19, "mission/ui_misson_event"}};
constexpr SheetDef kStep6[] = {{34, "herostate/ui_hero"},       {35, "herostate/ui_herolist"},
                               {36, "herostate/ui_heroname"},   {37, "herostate/ui_inven"},
                               {38, "herostate/ui_inven_font"}, {39, "herostate/ui_position"}};
// The largest batch, with seven sheets. A step has to finish within its frame, so a longer list
// here would hold the loading screen still for longer; new sheets fit better in a short batch such
// as kStep9.
constexpr SheetDef kStep7[] = {
    {40, "enforce/ui_buildup"},        {41, "enforce/ui_buildup_font"}, {42, "uipop/ui_popup"},
    {43, "uipop/ui_popup_attrfont"},   {44, "uipop/ui_popup_font"},     {45, "uipop/ui_popup_make"},
    {46, "uipop/ui_popup_upgradefont"}};
constexpr SheetDef kStep8[] = {{54, "story/ui_story"},       {55, "story/ui_story_font"},
                               {59, "arena/ui_arena"},       {60, "arena/ui_arena_font"},
                               {61, "arena/ui_arena_popup"}, {62, "arena/ui_arena_popup_font"}};
constexpr SheetDef kStep9[] = {{20, "mission/ui_misson_achievement"}, {21, "attend/ui_attend"}};
constexpr SheetDef kStep10[] = {
    {56, "card/ui_shop_card_effect"}, {57, "card/ui_shop_randomcard"}, {58, "card/ui_shop_randomcard_font"}};
// Slots 3 and 4 are shared with the title, whose step 0 puts regist and login there and whose Free
// unloads them. That release has to come before this step, because after it the same call would
// drop the shop's sheets.
constexpr SheetDef kStep11[] = {
    {3, "shop/ui_shop"}, {4, "shop/ui_shop_card"}, {5, "shop/ui_shop_dia"}, {852, "friend/ui_friend"}};
constexpr SheetDef kStep12[] = {
    {6, "shop/ui_shop_gold"}, {7, "shop/ui_shop_sp"}, {63, "lobby/leaf"}, {64, "lobby/light"}};
constexpr SheetDef kStep13[] = {
    {8, "shop/ui_shop_costume"}, {9, "shop/ui_shop_etc"}, {10, "shop/ui_shop_font"}, {848, "shop/ui_yesno"}};
constexpr SheetDef kStep14[] = {{816, "uipop/ui_popup_reward"}, {817, "uipop/ui_popup_inven"},
                                {705, "lobby/effect_9"},        {706, "lobby/effect_gold"},
                                {707, "lobby/effect_dia"},      {821, "lobby/ui_raid2"}};
constexpr SheetDef kStep15[] = {{849, "lobby/ui_popup_story"}, {850, "lobby/ui_popup_lvup"}};
constexpr SheetDef kStep16[] = {
    {825, "gethero/heroget"}, {847, "uipop/ui_friend"}, {856, "giftcode"}, {858, "lobby/addui"}};

// The level-up popup's number.
constexpr int kLevelNumber = 25;
// The slot of ui_popup_lvup in kStep15; the two must change together.
constexpr int kLevelNumberSheet = 850;
constexpr int kLevelNumberFrame = 20;

}  // namespace

// Each call does the batch of the current m_Step and leaves the advance to the caller. Step 16
// alone sets m_Done, so the lobby is not built before the last batch is in. A batch added behind
// it has to take the m_Done line along, and a step above 16 does nothing.
void CLoadManager::LoadLobby() {
  switch (m_Step) {
    case 0:
      PickTip();
      // The title releases this same slot in its Free, so scenes share it. What it still holds is
      // stopped and then unloaded before bglobby goes in, and the music then plays through the
      // remaining steps.
      g_Sound->Stop(kMusicSlot);
      g_Sound->Unload(kMusicSlot);
      g_Sound->Load(kMusicSlot, "bglobby");
      g_Sound->Play(kMusicSlot, true);
      break;
    case 1:
      LoadSheets(kStep1);
      break;
    case 2:
      LoadSheets(kStep2);
      break;
    case 3:
      LoadSheets(kStep3);
      break;
    case 4:
      LoadSheets(kStep4);
      break;
    case 5:
      LoadSheets(kStep5);
      break;
    case 6:
      LoadSheets(kStep6);
      break;
    case 7:
      LoadSheets(kStep7);
      break;
    case 8:
      LoadSheets(kStep8);
      break;
    case 9:
      LoadSheets(kStep9);
      break;
    case 10:
      LoadSheets(kStep10);
      break;
    case 11:
      LoadSheets(kStep11);
      break;
    case 12:
      LoadSheets(kStep12);
      break;
    case 13:
      LoadSheets(kStep13);
      break;
    case 14:
      LoadSheets(kStep14);
      break;
    case 15:
      LoadSheets(kStep15);
      // Follows LoadSheets because the digits come from sheet 850 of this batch, starting at its
      // frame 20. The title load already uses number ids 11 to 19 and 21 to 24.
      g_Grp->CreateNumber(kLevelNumber, kLevelNumberSheet, kLevelNumberFrame, kNumberAdvance,
                          kNumberVertical);
      break;
    case 16:
      LoadSheets(kStep16);
      // This load runs again on later visits, so the table of the previous one is freed first;
      // deleting a null pointer does nothing. Pointers into the old table are invalid from here
      // on.
      delete g_FriendCtrl;
      g_FriendCtrl = new CUICtrl();
      m_Done = 1;
      break;
    default:
      break;
  }
}
