// The options screen over the lobby and over the field. The field has one set of screen hooks;
// while the options are open they answer, otherwise the hooks installed before them do.
#include "frame/OptionScreens.h"

#include <memory>

#include "field/FieldScreens.h"
#include "hero/HeroSheetsLoad.h"
#include "lobby/COptionScreen.h"
#include "lobby/PanelSheets.h"
#include "render/Graphics.h"

namespace {

std::unique_ptr<COptionScreen> g_FieldOptions;
FieldScreens g_Before;  // the hooks the options sit in front of

void OpenFieldOptions() {
  if (g_FieldOptions != nullptr) return;
  LoadPopupSheets();  // the panel's frame and the close buttons' pictures
  // The rows, switches and words, which only the lobby's loading brings (a slot that already
  // holds its sheet is not read again).
  if (g_Grp != nullptr) {
    g_Grp->LoadSprite(kSheetOption, "option/ui_option");
    g_Grp->LoadSprite(kSheetOptionFont, "option/ui_option_font");
  }
  g_FieldOptions = std::make_unique<COptionScreen>();
}

bool FieldOptionsOpen() {
  return g_FieldOptions != nullptr || (g_Before.ScreenOpen != nullptr && g_Before.ScreenOpen());
}

void FieldOptionsProcess() {
  if (g_FieldOptions != nullptr) {
    g_FieldOptions->Process();
    if (g_FieldOptions != nullptr && g_FieldOptions->IsDone()) g_FieldOptions.reset();
    return;
  }
  if (g_Before.ScreenProcess != nullptr) g_Before.ScreenProcess();
}

void FieldOptionsDraw() {
  if (g_FieldOptions != nullptr) {
    if (!g_FieldOptions->IsDone()) g_FieldOptions->Draw();
  } else if (g_Before.ScreenDraw != nullptr)
    g_Before.ScreenDraw();
}

void FieldOptionsTouch(int phase, int x, int y) {
  if (g_FieldOptions == nullptr) {
    if (g_Before.ScreenTouch != nullptr) g_Before.ScreenTouch(phase, x, y);
    return;
  }
  if (phase == 0) g_FieldOptions->TouchIn(x, y);
  if (phase == 1) g_FieldOptions->TouchMove(x, y);
  if (phase == 2) g_FieldOptions->TouchOut(x, y);
}

bool FieldOptionsMessage(int id) {
  if (g_FieldOptions == nullptr) return g_Before.ScreenMessage != nullptr && g_Before.ScreenMessage(id);
  // A close is done once the click returns; the field sees it too and leaves its option state.
  if (g_FieldOptions->CtrlMessage(id)) return false;
  return true;
}

}  // namespace

void InstallOptionScreens() {
  InstallOptionScreen();
  g_FieldOptions.reset();
  FieldScreens screens = GetFieldScreens();
  // Installed twice in a row, the options must not sit in front of themselves.
  if (screens.ScreenOpen != &FieldOptionsOpen) g_Before = screens;
  screens.OpenOptions = &OpenFieldOptions;
  screens.ScreenOpen = &FieldOptionsOpen;
  screens.ScreenProcess = &FieldOptionsProcess;
  screens.ScreenDraw = &FieldOptionsDraw;
  screens.ScreenTouch = &FieldOptionsTouch;
  screens.ScreenMessage = &FieldOptionsMessage;
  SetFieldScreens(screens);
}
