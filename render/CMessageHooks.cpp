// The popup's hooks into the friend list and the arena opponent, the message singleton and the
// one reset of every global of the control tables and the popup.
#include <iterator>

#include "engine/Hooks.h"
#include "render/CMessage.h"

CMessage* g_Message = nullptr;
int g_BuyItemCode = 0;

namespace {

UiHooks g_UiHooks;

}  // namespace

void SetUiHooks(const UiHooks& hooks) {
  g_UiHooks = hooks;
}

const UiHooks& GetUiHooks() {
  return g_UiHooks;
}

void AppendMissingUiHooks(std::vector<std::string>* out) {
  const engine::HookField fields[] = {
      {"FriendPortrait", g_UiHooks.FriendPortrait != nullptr},
      {"OpponentPortrait", g_UiHooks.OpponentPortrait != nullptr},
  };
  engine::AppendMissingHooks("UiHooks", fields, static_cast<int>(std::size(fields)), out);
}

int CallFriendPortrait(int index) {
  if (g_UiHooks.FriendPortrait != nullptr) return g_UiHooks.FriendPortrait(index);
  engine::ReportMissingHook("UiHooks.FriendPortrait");
  return -1;
}

int CallOpponentPortrait() {
  if (g_UiHooks.OpponentPortrait != nullptr) return g_UiHooks.OpponentPortrait();
  engine::ReportMissingHook("UiHooks.OpponentPortrait");
  return -1;
}

void ResetUIGlobals() {
  delete g_Message;
  g_Message = nullptr;
  delete g_UICtrl;
  g_UICtrl = nullptr;
  delete g_FriendCtrl;
  g_FriendCtrl = nullptr;
  g_PopupCtrl = 0;
  g_SPBuyPop = 0;
  g_RegistBtn = 0;
  g_MainScrollStop = 0;
  g_BuyItemCode = 0;
  g_UiHooks = UiHooks{};
}
