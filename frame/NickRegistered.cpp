// What the game does once the server has registered the player's nickname: the shared text box
// goes away, and a first start that no lobby script leads yet is shown where to begin.
#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "frame/EditInput.h"
#include "frame/GameHooks.h"
#include "render/CQuestBox.h"
#include "render/Font.h"

namespace {

constexpr int kFirstStartText = 61;
constexpr int kNickBoxSheet = 77;
constexpr int kNickBoxTile = 19;
constexpr int kNickBoxCols = 20;
constexpr int kNickBoxRows = 10;

}  // namespace

void NickRegistered() {
  SetEditEnable(false, false);
  if (g_FirstStart == 0 || g_LobbyScript != nullptr) return;
  delete g_Box;
  g_Box = new CQuestBox();
  g_Box->Create(kNickBoxSheet, 0, 400, 240, kNickBoxTile, kNickBoxTile, kNickBoxCols, kNickBoxRows,
                g_Font != nullptr ? g_Font->GetString(kFirstStartText) : "", kQuestBoxPlain, 0);
  // The board stays unzoomed for the tutorial battle the box leads to.
  g_ZoomFix = 1;
  engine::Log("ZOOM3");
}
