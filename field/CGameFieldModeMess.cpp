// The field's messages: the control clicks of its buttons and the pause, the screens that open
// over the field through the table their owners install, and the pause request of the host.
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "field/CGameFieldMode.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/FieldScreens.h"
#include "render/CUICtrl.h"

namespace {

constexpr int kClick = 2;
constexpr int kPauseA = 4, kPauseB = 5, kToLobby = 6;
constexpr int kOptionClose = 360, kOptionCloseToo = 361;
constexpr int kHeroScreen = 1400, kShop = 1401, kOptions = 1402, kQuestList = 1403;
constexpr int kPositionBuff = 1117, kPositionBuffClose = 1118, kHeroScreenClose = 1150;
// The pause panel's cancel button (kPauseOverlay's last), which on the field cancels the pause.
constexpr int kPauseCancel = 7;
constexpr int kMessPauseRequest = 35;

FieldScreens& Screens() {
  static FieldScreens screens;
  return screens;
}

void ShowPauseButtons(int on) {
  if (g_UICtrl == nullptr) return;
  for (int id : kPauseOverlay) {
    g_UICtrl->SetEnable(id, on);
    g_UICtrl->SetShow(id, on);
  }
}

// A screen that is not built yet: its button does nothing and says so once.
void NotBuilt(bool* said, const char* what) {
  if (*said) return;
  *said = true;
  engine::Log("field: the %s over the field is not built yet", what);
}

}  // namespace

void SetFieldScreens(const FieldScreens& screens) {
  Screens() = screens;
}

const FieldScreens& GetFieldScreens() {
  return Screens();
}

int CGameFieldMode::SendMess(int type, int a, int b, int c) {
  (void)c;
  if (type == kMessPauseRequest) {
    paused = 1;
    ShowPauseButtons(1);
    return 0;
  }
  if (type != 0 || b != kClick) return 0;
  // The open shop sees every control first: its own and the popup's.
  if (shop != nullptr && shop->CtrlMessage(a)) return 0;
  // A tutorial event may wait for this button.
  if (g_Script != nullptr) g_Script->ButtonPressed(a);
  const FieldScreens& screens = Screens();
  if (FieldScreenOpen() && screens.ScreenMessage(a)) return 0;
  switch (a) {
    case kPauseA:
    case kPauseB:
      paused = paused ? 0 : 1;
      ShowPauseButtons(paused);
      break;
    case kPauseCancel:
      if (!paused) break;
      paused = 0;
      ShowPauseButtons(0);
      break;
    case kToLobby:
      LinkSetProcess(kSceneLobby);
      break;
    case kOptionClose:
    case kOptionCloseToo:
      optionTab = -1;
      break;
    case kHeroScreen: {
      static bool said = false;
      if (_UNITDATA* leader = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(0) : nullptr)
        leader->pathLength = leader->pathIndex = 0;
      if (screens.OpenHeroScreen != nullptr)
        screens.OpenHeroScreen();
      else
        NotBuilt(&said, "hero screen");
      break;
    }
    case kShop: {
      static bool said = false;
      if (shop != nullptr) break;
      if (_UNITDATA* leader = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(0) : nullptr)
        leader->pathLength = leader->pathIndex = 0;
      if (screens.OpenShop != nullptr)
        shop.reset(screens.OpenShop());
      else
        NotBuilt(&said, "shop");
      break;
    }
    case kOptions: {
      static bool said = false;
      if (screens.OpenOptions != nullptr) {
        optionTab = 0;
        screens.OpenOptions();
      } else {
        NotBuilt(&said, "option screen");
      }
      break;
    }
    case kQuestList:
      OpenQuestList();
      break;
    case kPositionBuff: {
      // The same rule as the lobby's: the raise costs its gold, or says there is not enough.
      static bool said = false;
      if (screens.RaisePositionBuff != nullptr)
        screens.RaisePositionBuff(0);
      else
        NotBuilt(&said, "position buff raise");
      break;
    }
    case kPositionBuffClose:
    case kHeroScreenClose:
      break;
    default:
      break;
  }
  return 0;
}
