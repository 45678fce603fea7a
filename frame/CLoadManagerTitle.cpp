// The title load: every step builds part of what the rest of the game needs (the data
// singletons, the common sheets and sounds, the name lists, the saved progress) while the title
// loading screen counts the steps.
#include <cstdio>
#include <cstring>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/ListData.h"
#include "engine/Log.h"
#include "field/FieldGlobals.h"
#include "frame/CLoadManager.h"
#include "frame/LoadSteps.h"
#include "lobby/CGameLobby.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {

constexpr int kStatusCounted = 233;  // "%s (n/10)" for steps 1 to 10
constexpr int kStatusFirst = 165;
constexpr int kLastCountedStep = 10;
constexpr int kStoryWorlds = 5;
// Steps 17 to 19 repeat while the save manager still has jobs.
constexpr int kWaitStep = 19;
// One below the first repeated step, because m_Step still moves on by one after the step has run:
// 16 becomes 17, and the jobs are checked again at 19.
constexpr int kWaitRestart = 16;
constexpr int kLastTitleStep = 20;

// The four side-menu buttons of the game, made hidden and disabled at (400, 240).
struct MenuButton {
  int id, sheet, frame;
};
constexpr MenuButton kMenuButtons[] = {{4, 78, 13}, {5, 65, 1}, {6, 65, 3}, {7, 65, 2}};

struct NumberDef {
  int id, sheet, firstFrame;
};
// Sets that share a sheet differ in their first frame: in sheet 2, id 11 starts at frame 0, id 13
// at 11 and id 15 at 21. Ids 16 to 18 name sheet 814, which step 6 loads. An id must not repeat
// here, in kStep7Numbers or in the lobby load, which takes 25.
constexpr NumberDef kStep3Numbers[] = {{11, 2, 0},   {13, 2, 11},   {15, 2, 21},   {14, 2, 31}, {12, 2, 41},
                                       {16, 814, 0}, {17, 814, 11}, {18, 814, 21}, {24, 2, 67}, {19, 2, 55}};
constexpr NumberDef kStep7Numbers[] = {{21, 820, 0}, {22, 820, 21}, {23, 820, 10}};

// Taking the array by reference keeps its length, so a table can grow without a separate count to
// maintain.
template <size_t N>
void CreateNumbers(const NumberDef (&numbers)[N]) {
  for (const NumberDef& n : numbers)
    g_Grp->CreateNumber(n.id, n.sheet, n.firstFrame, kNumberAdvance, kNumberVertical);
}

// Fills slots firstSlot to firstSlot + count - 1 with files numbered in sequence: (43, 5, 1,
// "rune%d") puts rune1 in slot 43 and rune5 in slot 47. The format must hold exactly one %d. A
// name longer than kSoundNameMax is cut and would then ask for a different file. A count of zero
// loads nothing.
void LoadNumberedSounds(int firstSlot, int count, int firstNumber, const char* format) {
  char name[kSoundNameMax + 1];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, format, firstNumber + i);
    g_Sound->Load(firstSlot + i, name);
  }
}

}  // namespace

// Sets the status line, then does the work of the current m_Step. The order of the steps matters:
// step 1 makes g_UICtrl before step 7 puts buttons into it, step 9 resets the globals and reads
// the saves, and step 19 holds the load until the save jobs are gone, so that step 20 can set
// m_Done. Steps without a case, such as 8 and 16, only let a frame pass.
void CLoadManager::LoadTitle() {
  // Step 3, for example, shows the counted text with (3/10). Steps 11, 12 and 15 empty the line;
  // the other steps above 10 leave the buffer alone, so it stays empty to the end.
  if (m_Step == 0)
    SetStatusText(g_Font->GetString(kStatusFirst));
  else if (m_Step <= kLastCountedStep)
    FormatLoadStatus(m_StatusText, g_Font->GetString(kStatusCounted), m_Step);
  else if (m_Step == 11 || m_Step == 12 || m_Step == 15)
    SetStatusText("");

  switch (m_Step) {
    case 0: {
      PickTip();
      Recreate(g_Invetory);
      g_Grp->LoadSprite(809, "born");
      // The list goes into the inventory made above, so Recreate has to come first. Each language
      // has its own item file.
      g_Invetory->LoadItem(g_Korean ? "item.itm" : "en_item.itm");
      // The braces of each case limit kSheets to that case, which lets the steps reuse the name.
      // Slots 3 and 4 belong to the title only for now: the lobby load puts shop sheets there.
      static constexpr SheetDef kSheets[] = {
          {807, "item/icon"}, {808, "item/icon_back"}, {3, "regist"}, {4, "login"}, {855, "ui_popup_pay"}};
      LoadSheets(kSheets);
      break;
    }
    case 1:
      Recreate(g_Message);
      Recreate(g_Mission);
      Recreate(g_WorldmapInfo);
      Recreate(g_UnitSlot);
      Recreate(g_FireCtrl);
      Recreate(g_EffectCtrl);
      Recreate(g_UICtrl);
      g_PlayMode = 0;
      g_Sound->Load(40, "useitem");
      g_Sound->Load(41, "ready");
      g_Sound->Load(42, "click");
      break;
    case 2: {
      // Fills slots 43 to 47. The sixth rune sound stays out of the loop because it goes through
      // Load2.
      LoadNumberedSounds(43, 5, 1, "rune%d");
      g_Sound->Load2(48, "rune6");
      g_Sound->Load(42, "click");
      static constexpr SheetDef kSheets[] = {{75, "dialogbox"}, {71, "finger"}};
      LoadSheets(kSheets);
      break;
    }
    case 3: {
      // eff1 to eff28 take slots 10 to 37, which stays clear of the sounds that step 1 puts at 40
      // and above.
      LoadNumberedSounds(10, 28, 1, "eff%d");
      g_Grp->LoadSprite(2, "lobby/ui_number");
      CreateNumbers(kStep3Numbers);
      static constexpr SheetDef kSheets[] = {{65, "pause"}, {79, "battleui"}};
      LoadSheets(kSheets);
      break;
    }
    case 4: {
      static constexpr SheetDef kSheets[] = {{81, "rune"},         {708, "rune_bind"}, {710, "rune_bomb"},
                                             {711, "rune_change"}, {709, "ui_skil"},   {83, "hit_0"},
                                             {827, "hit_1"},       {84, "attk"},       {85, "ready_0"},
                                             {86, "ready_1"},      {88, "battle_life"}};
      LoadSheets(kSheets);
      break;
    }
    case 5: {
      static constexpr SheetDef kSheets[] = {{89, "number"},      {90, "battleicon"}, {91, "battleicon2"},
                                             {92, "eff_awaken"},  {93, "effectstar"}, {94, "effectblink"},
                                             {95, "shieldbuff1"}, {97, "skill_icon"}, {828, "skill_font"},
                                             {96, "targeting"}};
      LoadSheets(kSheets);
      break;
    }
    case 6: {
      static constexpr SheetDef kSheets[] = {
          {98, "levelup"}, {68, "result"}, {69, "battleitem"}, {806, "loading"}, {814, "ui_combo"}};
      LoadSheets(kSheets);
      break;
    }
    case 7: {
      CUtil::LoadListData(&g_UnitName, g_Korean ? "unitinfo.dat" : "en_unitinfo.dat");
      CUtil::LoadListData(&g_ItemName, g_Korean ? "iteminfo.dat" : "en_iteminfo.dat");
      static constexpr SheetDef kSheets[] = {{819, "buydia"}, {820, "number2"}};
      LoadSheets(kSheets);
      // These three sets are cut from sheet 820, loaded just above.
      CreateNumbers(kStep7Numbers);
      // The setters find a button by its id, so Create has to come first. The buttons exist from
      // here on, and the game only has to place, show and enable them.
      for (const MenuButton& b : kMenuButtons) {
        g_UICtrl->Create(kUITypeButton, b.id, 400, 240, 0, 0);
        g_UICtrl->SetImage(b.id, b.sheet, b.frame);
        g_UICtrl->SetEnable(b.id, 0);
        g_UICtrl->SetShow(b.id, 0);
      }
      break;
    }
    case 9:
      g_Grp->LoadSprite(1, "touch");
      // The resets stand before the save loads, so a loader that fills one of these globals is not
      // undone. Gold and jewels are set through g_Enc; a plain assignment would bypass it.
      g_ScriptMapLoad = 0;
      g_ScriptIndex = 0;
      g_TalkUnitIndex = 0;
      g_PlayWorldIndex = 0;
      g_PlayMode = 0;
      g_BattleIndx = -1;
      g_BattleProc = 0;
      g_BattleRectY1 = 0;
      g_BattleFade = 0;
      g_BattleTextX = 0;
      g_Enc->SetValue(&g_GOLD, 0);
      g_Enc->SetValue(&g_Jewel, 0);
      g_FirstStart = 1;
      for (int world = 0; world < kStoryWorlds; ++world) g_FileManager->LoadStageProgress(world);
      g_FileManager->LoadDungeonStageInfo();
      g_FileManager->LoadLevel();
      g_FileManager->LoadTutorial();
      g_FileManager->LoadInventoryCount();
      g_FileManager->LoadMission();
      g_FileManager->LoadInventory();
      // Handed over as a job instead of being read on the spot like the files above, which is why
      // step 19 has to wait for m_JobCnt.
      g_FileManager->Insert(kJobLoad, kFileDay);
      // When the title load runs with g_FirstLobby clear, the stage openings and timers already in
      // memory are kept.
      if (g_FirstLobby) {
        g_FileManager->LoadStageOpenInfo();
        g_FileManager->LoadTimerInfo();
      }
      break;
    case 10: {
      static constexpr SheetDef kSheets[] = {
          {829, "skill_getblood"}, {830, "skill_sturn"}, {831, "skill_condmg"}};
      LoadSheets(kSheets);
      break;
    }
    case 11: {
      std::memset(g_MailData, 0, sizeof g_MailData);
      static constexpr SheetDef kSheets[] = {
          {832, "skill_condmghit"}, {833, "skill_share"}, {834, "skill_provoke"}};
      LoadSheets(kSheets);
      break;
    }
    case 12: {
      static constexpr SheetDef kSheets[] = {
          {835, "skill_addattack"}, {836, "skill_share2"}, {837, "skill_addcritical"}};
      LoadSheets(kSheets);
      break;
    }
    case 13: {
      static constexpr SheetDef kSheets[] = {
          {818, "herostate/ui_popup_hero"}, {838, "skill_cold"}, {839, "skill_cold1"}, {840, "skill_cold2"}};
      LoadSheets(kSheets);
      break;
    }
    case 14: {
      static constexpr SheetDef kSheets[] = {{841, "skill_decritical"}, {842, "skill_deattack"},
                                             {843, "skill_reattack"},   {844, "skill_dedefence"},
                                             {845, "skill_defence"},    {846, "unit5eff"}};
      LoadSheets(kSheets);
      break;
    }
    case 15:
      g_AliveTimer = CUtil::_TimeGetTime();
      std::memset(g_FriendSelect, 0, sizeof g_FriendSelect);
      // The inventory is read again after step 9, and its result decides about the party: only a
      // return of 1 lets the party load follow.
      if (g_FileManager->LoadInventory() == 1) g_FileManager->LoadParty();
      break;
    case kWaitStep:
      // While jobs remain, the load idles through 17 and 18 and asks again at 19. With none left
      // m_Step is untouched and the next step is 20. Without this wait the title could start
      // before its save data had arrived.
      if (g_FileManager->m_JobCnt > 0) m_Step = kWaitRestart;
      break;
    case kLastTitleStep:
      m_Done = 1;
      engine::Log("NEXT SET %d", g_ProcState);
      break;
    default:
      break;
  }
}
