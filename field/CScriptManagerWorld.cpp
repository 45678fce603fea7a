// The commands that act on the world around the units: sound, items, the camera, delays and
// screen effects, switches, map changes, dropped items, quests, script numbers, the party, the
// battle script, the unit masks and the opening of story chapters.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "field/CFieldItem.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/ScriptGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"
#include "save/SaveState.h"

namespace {

// Runs the script commands that reach beyond the units, and returns false for an opcode it does
// not handle. Most finish on the call that starts them; scrolling, delays, screen effects and
// quest boxes hold the script by returning true before SetNextExecute. Their progress lives in
// members such as scrollLeft, delay and screenCount, since each call starts afresh. A quest box
// also shares yesNoBox and questAnswer with the touch handling, which writes the player's answer
// for this code to act on once the box is gone.
enum WorldOp : int {
  kOpSound = 5,
  kOpItem = 6,
  kOpScroll = 7,
  kOpDelay = 9,
  kOpScreen = 10,
  kOpSwitch = 11,
  kOpMapSwitch = 13,
  kOpMapPos = 15,
  kOpMapChange = 16,
  kOpDropItem = 17,
  kOpQuest = 18,
  kOpScriptNumber = 19,
  kOpCameraLock = 25,
  kOpPartner = 35,
  kOpBattleScript = 37,
  kOpUnitMask = 56,
  kOpStoryOpen = 57,
};

// Pixels the view moves per call.
constexpr int kScrollStep = 9;
constexpr int kFramesPerSecond = 60;
constexpr int kScreenFrames = 10;
constexpr int kLeaveStory = 1779, kLeaveLobbyTutorial = 1780, kEndFirstTutorial = 1800;
constexpr int kConfirmQuest = 27712;
constexpr int kConfirmSwitch = 9;
constexpr int kBoxSheet = 77, kBoxTile = 19, kBoxCols = 20, kBoxRows = 10;
constexpr int kMaskFirstSlot = 822;
constexpr const char* kMaskSheets[] = {"unit/field/unit0_f", "unit/field/unit1_f", "unit/field/unit3_f"};
constexpr int kStoryChapters = 4, kRandomHero = 4;
constexpr int kLobbyMissionStory = 15;
constexpr int kPathBytes = 96;
constexpr int kDetailTutorial = 2;

// An unknown code or a missing inventory gives an empty string, not null, because the result goes
// straight into a %s.
const char* ItemName(int code) {
  if (code == 0) return "GOLD";
  const _ITEMDATA* item = g_Invetory != nullptr ? g_Invetory->GetItemData(code) : nullptr;
  return item != nullptr ? item->name : "";
}

}  // namespace

// A missing object or an out-of-range parameter also leads to break, so such a command is passed
// over and the script goes on.
bool CScriptManager::ExecuteWorld(int i, _SCRIPTCMD& c) {
  switch (c.op) {
    case kOpSound: {
      if (g_Sound == nullptr) break;
      char name[24];
      std::snprintf(name, sizeof name, "snd_%d", c.p3);
      // Loading a sound reads its file, as a scene's loading does.
      if (c.p2 == 0 || c.p2 == 1) engine::MarkSceneWork();
      // p2 picks the action: 0 loads and plays in slot p1, 1 uses slot 0 whatever p1 says, and
      // anything else stops slot p1. p3 is just the number in the file name.
      if (c.p2 == 0) {
        g_Sound->Load(c.p1, name);
        g_Sound->Play(c.p1, false);
      } else if (c.p2 == 1) {
        g_Sound->Load(0, name);
        g_Sound->Play(0, true);
      } else {
        g_Sound->Stop(c.p1);
      }
      break;
    }
    case kOpItem: {
      if (g_Invetory == nullptr) break;
      // The sign of p2 chooses between giving and taking: -3 removes three. The message prints p2
      // unchanged, so a loss reads "X -3".
      if (c.p2 > 0)
        g_Invetory->InsertItem(c.p1, c.p2, kGradeRollType2);
      else
        g_Invetory->DeleteItem(c.p1, -c.p2);
      if (g_Message != nullptr) {
        char text[kScriptLineBytes];
        std::snprintf(text, sizeof text, "%s X %d", ItemName(c.p1), c.p2);
        g_Message->InsertMessage(text);
      }
      break;
    }
    case kOpScroll: {
      if (c.p1 < 0 || c.p1 > 3 || g_MapCtrl == nullptr) break;  // no such direction: nothing to wait for
      if (!c.started) {
        c.started = 1;
        // Cells become pixels, and the sign of p2 is dropped because p1 alone gives the direction.
        scrollLeft = std::abs(c.p2) * kMapGridCell;
      }
      if (scrollLeft <= 0) break;
      // The last step is cut to what remains, so the view stops exactly on target: 20 pixels go as
      // 9, 9 and 2.
      const int step = std::min(kScrollStep, scrollLeft);
      scrollLeft -= step;
      // 0 view up, 1 view right, 2 view down, 3 view left.
      if (c.p1 == 0) g_MapCtrl->scrollY += step;
      // The scroll values are added to map positions when drawing, so moving the view right means
      // lowering scrollX.
      if (c.p1 == 1) g_MapCtrl->scrollX -= step;
      if (c.p1 == 2) g_MapCtrl->scrollY -= step;
      if (c.p1 == 3) g_MapCtrl->scrollX += step;
      if (scrollLeft > 0) return true;
      break;
    }
    case kOpDelay:
      if (!c.started) {
        c.started = 1;
        delay = c.p1 > 0 ? c.p1 * kFramesPerSecond : 0;
      }
      // The starting call counts too: p1 = 2 gives 120, holds for 119 calls and ends on the 120th.
      // Zero or less ends at once.
      if (delay > 0 && --delay > 0) return true;
      break;
    case kOpScreen:
      if (c.p1 < kScreenFadeInBlack || c.p1 > kScreenSpecial) break;
      if (!c.started) {
        c.started = 1;
        screenEffect = c.p1;
        screenCount = 0;
        if (c.p1 == kScreenSpecial) specialMode = 1;
        // Solid colours and no effect have nothing to animate. The chosen one stays in
        // screenEffect after the command has ended.
        if (c.p1 == kScreenBlack || c.p1 == kScreenWhite || c.p1 == kScreenNone) break;
        return true;
      }
      // The tenth count replaces the effect, so a fade out gets no further than count 9, an alpha
      // of 225, before the solid colour below completes it.
      if (++screenCount < kScreenFrames) return true;
      // A fade out must hand over to its solid colour, or the scene would show again. The other
      // effects end with a clear screen.
      if (c.p1 == kScreenFadeOutBlack)
        screenEffect = kScreenBlack;
      else if (c.p1 == kScreenFadeOutWhite)
        screenEffect = kScreenWhite;
      else
        screenEffect = kScreenNone;
      if (c.p1 == kScreenSpecial) specialMode = 0;
      break;
    case kOpSwitch:
      if (c.p1 >= 0 && c.p1 < kScriptSwitchCount) switches[c.p1] = c.p2;
      break;
    case kOpMapSwitch:
      if (g_MapCtrl != nullptr && c.p1 >= 0 && c.p1 < kMapZoneCount) g_MapCtrl->zoneState[c.p1] = c.p2;
      break;
    case kOpMapPos:
      if (g_MapCtrl != nullptr) {
        g_MapCtrl->scrollX = c.p1;
        g_MapCtrl->scrollY = c.p2;
      }
      break;
    case kOpMapChange:
      // The three special numbers are not map positions; they ask for the title and leave the
      // world position alone.
      if (c.p1 == kLeaveStory || c.p1 == kLeaveLobbyTutorial) {
        g_SetTitle = 1;
      } else if (c.p1 == kEndFirstTutorial) {
        g_FirstStart = 0;
        if (g_FileManager != nullptr) {
          g_FileManager->SaveTutorial();
          g_FileManager->SaveInventory();
        }
        if (g_Message != nullptr)
          g_Message->InsertMessage(g_Korean ? "첫 던전이 열렸습니다" : "The first dungeon is open");
        g_SetTitle = 1;
      } else if (g_WorldmapInfo != nullptr && c.p1 >= 0 && c.p1 < kWorldCols * kWorldRows &&
                 g_WorldmapInfo->GetMapName(c.p1)[0] != '\0') {
        g_WorldmapInfo->SetCurPos(c.p1);
      } else {
        engine::Log("script: map change to map %d, which the world does not have", c.p1);
        // Leaves before g_ScriptMapLoad is set, so a refused map starts no load.
        break;
      }
      g_ScriptMapLoad = 1;
      break;
    case kOpDropItem:
      if (g_FieldItem == nullptr) break;
      // The -1, -1 pair selects dropX and dropY, which are passed on as they are; explicit
      // positions are cells and need converting to pixels.
      if (c.p2 == -1 && c.p3 == -1)
        g_FieldItem->Create(c.p1, dropX, dropY);
      else
        g_FieldItem->Create(c.p1, c.p2 * kMapGridCell, c.p3 * kMapGridCell);
      break;
    case kOpQuest: {
      // Not a quest: it arms confirmMode, so that the next quest command asks a yes/no question.
      // The flag stays set until that box has closed.
      if (c.p1 == kConfirmQuest) {
        confirmMode = 1;
        break;
      }
      if (!c.started) {
        const _STORYMISSION* mission = g_Mission != nullptr ? g_Mission->GetMission(c.p1) : nullptr;
        if (mission == nullptr) {
          engine::Log("script: quest %d is not a mission of this world", c.p1);
          break;
        }
        c.started = 1;
        engine::MarkSceneWork();
        delete g_Box;
        g_Box = new CQuestBox();
        g_Box->Create(kBoxSheet, 0, 400, 240, kBoxTile, kBoxTile, kBoxCols, kBoxRows, mission->misText,
                      c.p1 + 1, c.p1);
        // TouchIn accepts an answer only while yesNoBox is set and questAnswer is -1, so both must
        // be ready for each new box.
        yesNoBox = confirmMode;
        questAnswer = -1;
        g_Mission->Insert(c.p1);
        return true;
      }
      // An answer merely starts the box closing. The command holds until g_Box has become null,
      // which does not happen in this function.
      if (g_Box != nullptr) return true;
      // The box has closed: a yes/no box answers for the script.
      yesNoBox = 0;
      if (confirmMode) {
        confirmMode = 0;
        // Only an explicit no marks every event of the script as done. Yes, or a box closed while
        // questAnswer is still -1, sets the switch.
        if (questAnswer == 0) {
          for (int e = 0; e < data->eventCount; ++e) data->events[e].evDone = 1;
        } else {
          switches[kConfirmSwitch] = 1;
        }
      }
      questAnswer = -1;
      break;
    }
    case kOpScriptNumber: {
      if (g_WorldmapInfo == nullptr) break;
      // -1 stands for the map the player is on.
      const int at = c.p2 == -1 ? g_WorldmapInfo->GetCurPos() : c.p2;
      const char* map = at >= 0 && at < kWorldCols * kWorldRows ? g_WorldmapInfo->GetMapName(at) : "";
      if (map[0] == '\0') {
        engine::Log("script: script number for map %d, which the world does not have", c.p2);
        break;
      }
      char saveName[kPathBytes];
      std::snprintf(saveName, sizeof saveName, kScriptIdxSaveFormat, g_PlayWorldIndex + 1, map);
      HookScriptIdxSave(saveName, c.p1);
      break;
    }
    case kOpCameraLock:
      if (g_MapCtrl != nullptr) g_MapCtrl->cameraLock = c.p1;
      break;
    case kOpPartner:
      if (g_UnitSlot == nullptr) break;
      if (c.p2 == 0) g_UnitSlot->DeleteParty(c.p1);
      if (c.p2 == 1) {
        g_UnitSlot->Insert(c.p1);
        g_UnitSlot->InsertParty(c.p1, -1);
      }
      break;
    case kOpBattleScript: {
      char path[kPathBytes];
      // Without a world, the detailed tutorial takes its battle script from theme 0 under a name
      // ending in _s. Otherwise themes count from 1: world index 2 with p1 = 5 gives
      // map/thema3/b5.sct.
      const bool tutorial = g_PlayWorldIndex == kNoWorld && g_DetailTuto == kDetailTutorial;
      const bool made =
          tutorial ? MakeLangPath(path, sizeof path, "map/thema%d/b%d_s.sct", 0, c.p1)
                   : MakeLangPath(path, sizeof path, "map/thema%d/b%d.sct", g_PlayWorldIndex + 1, c.p1);
      // Leaving here keeps the previous battle script, which is deleted only once a new path
      // exists.
      if (!made) break;
      engine::MarkSceneWork();
      delete g_BattleScript;
      g_BattleScript = new CScriptManager();
      g_BattleScript->Load(path);
      // Covers the battle in black until the effect is changed.
      g_BattleScript->screenEffect = kScreenBlack;
      // Script index 0 also sets the battle slots after the first, leaving slot 0 untouched.
      if (g_ScriptIndex == 0)
        for (int slot = 1; slot < kBattleHeroes; ++slot) g_BattleSlot[slot] = 1;
      break;
    }
    case kOpUnitMask:
      engine::MarkSceneWork();
      if (g_Grp != nullptr)
        for (int k = 0; k < 3; ++k) {
          // Slots 822 to 824 hold the three sheets. Any p1 other than 1 unloads them and turns the
          // mask off.
          if (c.p1 == 1)
            g_Grp->LoadSprite(kMaskFirstSlot + k, kMaskSheets[k]);
          else
            g_Grp->UnloadSprite(kMaskFirstSlot + k);
        }
      g_UseMask = c.p1 == 1 ? 1 : 0;
      if (g_FileManager != nullptr) g_FileManager->SaveMaskEvent();
      break;
    case kOpStoryOpen:
      HookCheckLobbyMission(kLobbyMissionStory, c.p1);
      // Values 0 to 3 open a chapter, announced as 1 to 4, and 4 grants a random hero. Other
      // values still reach the hook above and the save and packet below.
      if (c.p1 >= 0 && c.p1 < kStoryChapters) {
        g_StoryModeOpen[c.p1] = 1;
        if (g_Message != nullptr) {
          char text[kScriptLineBytes];
          std::snprintf(text, sizeof text, g_Korean ? "%d장이 열렸습니다" : "Chapter %d is open", c.p1 + 1);
          g_Message->InsertMessage(text);
        }
      } else if (c.p1 == kRandomHero && g_UnitSlot != nullptr) {
        const int hero = g_UnitSlot->MakeRandHero();
        // A negative result means there is no hero to insert.
        if (hero >= 0) g_UnitSlot->Insert(hero);
      }
      if (g_FileManager != nullptr) g_FileManager->SaveStageOpenInfo();
      HookRegistPacket(kPacketStageClear);
      break;
    default:
      return false;
  }
  SetNextExecute(i);
  return true;
}
