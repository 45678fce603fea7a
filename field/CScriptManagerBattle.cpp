// The commands of the scripted battles and tutorials: the pointing hand, the red frame, the SP,
// messages to the battle, the rune board's cells, click points and the puzzle wait, tutorial
// pictures, the battle switches, effects and the raid intro.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "field/CScriptManager.h"
#include "field/ScriptGlobals.h"
#include "render/Graphics.h"

namespace {

// Carries out the battle ops in one switch, where leaving a case by break completes the command
// through SetNextExecute and returning true early keeps it for another frame. Ops that span frames
// use the command's started flag to tell the first execution from later ones. Waiting for a click
// or a puzzle is not done here: those commands complete at once and leave fields for the triggers
// to test. Unknown ops return false and leave the command untouched.
enum BattleOp : int {
  kOpHand = 38,
  kOpShowRect = 39,
  kOpSp = 40,
  kOpBattleMess1 = 41,
  kOpPuzzleSet = 42,
  kOpClickArea = 43,
  kOpPuzzleWait = 44,
  kOpBattleMess5 = 45,
  kOpBattleMess6 = 46,
  kOpBattleMess7 = 47,
  kOpPicture = 48,
  kOpCharge = 49,
  kOpEffect = 50,
  kOpSkill = 51,
  kOpUISwitch = 52,
  kOpSceneMess = 53,
  kOpTouchStop = 54,
  kOpRaid = 58,
};

// With two points a round takes 2 * 30 = 60 frames, so the hand is gone 180 frames after the
// start.
constexpr int kHandPasses = 3;
// Counted at half speed, so the red frame stays for 32 executions after the one that starts it.
constexpr int kRectCounts = 16;
constexpr int kBoardCells = 30;
// Random cells get a value from 100 to 104.
constexpr int kRuneRandomBase = 100, kRuneKinds = 5;
constexpr int kMessBoardCell = 142, kMessScene = 117, kMessRaid = 27;
constexpr int kEffectKind = 8;
constexpr int kShopScroll = 1779;
constexpr int kVsSlot = 701;
// Two numbers make a point, so a full list fills pointX and pointY exactly and cannot run past
// them.
constexpr int kListMax = 2 * kScriptPointMax;

}  // namespace

bool CScriptManager::ExecuteBattle(int i, _SCRIPTCMD& c) {
  switch (c.op) {
    case kOpHand:
    case kOpClickArea: {
      if (!c.started) {
        int values[kListMax];
        // A trailing number without a partner is dropped: five numbers make two points.
        const int n = ParseList(data->Text(c.textIndex), values, kListMax) / 2;
        pointCount = n;
        for (int k = 0; k < n; ++k) {
          pointX[k] = static_cast<float>(values[2 * k]);
          pointY[k] = static_cast<float>(values[2 * k + 1]);
        }
        if (c.op == kOpClickArea) {
          clickId = c.p1;
          // With -1 neither the hit nor the miss trigger can fire before the click has been
          // judged. The points stay set after the command completes.
          clickResult = -1;
          break;
        }
        if (n == 0) break;  // nothing to point at
        c.started = 1;
        handPass = handStep = 0;
        return true;
      }
      // The hand moves from point to point; three rounds over them end the command.
      if (++handStep >= kScriptHandFramesPerPoint * pointCount) {
        handStep = 0;
        if (++handPass >= kHandPasses) {
          pointCount = 0;
          break;
        }
      }
      return true;
    }
    case kOpShowRect: {
      if (!c.started) {
        int v[4];
        // A list with fewer than four numbers completes the command without showing a frame.
        if (ParseList(data->Text(c.textIndex), v, 4) < 4) break;
        rectX = v[0], rectY = v[1], rectW = v[2], rectH = v[3];
        rectCount = 0;
        c.started = 1;
        return true;
      }
      // One count every second frame.
      if (++rectCount < 2 * kRectCounts) return true;
      rectCount = -1;
      break;
    }
    case kOpSp:
      // A negative p1 fills the SP to the party's maximum, or to 0 without a unit slot.
      g_MP = c.p1 >= 0 ? c.p1 : (g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : 0);
      break;
    case kOpBattleMess1:
    case kOpBattleMess5:
    case kOpBattleMess6:
    case kOpBattleMess7:
      // The messages are 141, 145, 146 and 147, in line with 142 for the board cells.
      SendSceneMess(c.op + 100, c.p1, c.p2, 0);
      break;
    case kOpPuzzleSet: {
      int values[kBoardCells];
      const int n = ParseList(data->Text(c.textIndex), values, kBoardCells);
      bool fixed = false;
      for (int k = 0; k < n; ++k) {
        SendSceneMess(kMessBoardCell, k, values[k], 0);
        // One value of 100 or more anywhere in the list keeps the board as listed. Without one,
        // all 30 cells are sent again with random runes, including cells the list did not name.
        if (values[k] >= kRuneRandomBase) fixed = true;
      }
      if (!fixed)
        for (int k = 0; k < kBoardCells; ++k)
          SendSceneMess(kMessBoardCell, k, kRuneRandomBase + static_cast<int>(lrand48() % kRuneKinds), 0);
      break;
    }
    case kOpPuzzleWait:
      puzzleTarget = c.p1;
      // Clears an earlier result, so the puzzle triggers wait for the new one.
      puzzleResult = -1;
      break;
    case kOpPicture:
      // This number is no picture; it switches the shop's scroll flag and completes at once.
      if (c.p1 == kShopScroll) {
        g_ShopScriptScroll = c.p2 == 1 ? 1 : 0;
        break;
      }
      // Showing a picture holds the command open, and with it its group. Any other p2 takes the
      // picture down.
      if (c.p2 == 1) {
        if (c.started) return true;  // a touch puts it away
        c.started = 1;
        engine::MarkSceneWork();
        char name[40];
        std::snprintf(name, sizeof name, "tutorial/tuto_font%d", c.p1);
        if (g_Grp != nullptr) g_Grp->LoadSprite(kScriptPictureSlot, name);
        tutoPicture = c.p1;
        // Process raises the alpha each frame while tutoPicture is set.
        tutoAlpha = 0;
        return true;
      }
      if (g_Grp != nullptr && tutoPicture >= 0) g_Grp->UnloadSprite(kScriptPictureSlot);
      tutoPicture = -1;
      break;
    case kOpCharge:
      g_ChargeAttack = c.p1 != 0 ? 1 : 0;
      break;
    case kOpEffect:
      // p2 indexes the four effect positions, so anything outside 0 to 3 is skipped.
      if (c.p2 < 0 || c.p2 >= 4 || g_EffectCtrl == nullptr) break;
      g_EffectCtrl->Create(kEffectKind, kEffectPosX[c.p2], kEffectPosY[c.p2], static_cast<float>(c.p1));
      break;
    case kOpSkill:
      if (c.p1 >= 0 && c.p1 < kBattleHeroes) g_SkillEable[c.p1] = c.p2 != 0 ? 1 : 0;
      break;
    case kOpUISwitch:
      SetUISwitch(c.p1, c.p2);
      break;
    case kOpSceneMess:
      SendSceneMess(kMessScene, c.p1, c.p2, 0);
      break;
    case kOpTouchStop:
      g_TouchStop = c.p1 == 1 ? 1 : 0;
      break;
    case kOpRaid: {
      // The intro takes two executions, so the next group cannot begin in the frame that sets it
      // up.
      if (c.started) break;  // its next execution completes it
      c.started = 1;
      engine::MarkSceneWork();
      g_RaidUISet = c.p1;
      if (g_Grp != nullptr) {
        char face[32];
        std::snprintf(face, sizeof face, "face/face%d", c.p1);
        g_Grp->LoadSprite(kScriptFaceSlot, face);
        g_Grp->LoadSprite(kVsSlot, "ui_vs");
      }
      // Set only after the face and the other picture are loaded and g_RaidUISet is filled in.
      g_RaidUIProc = 1;
      SendSceneMess(kMessRaid, 0, 0, 0);
      return true;
    }
    default:
      return false;
  }
  SetNextExecute(i);
  return true;
}
