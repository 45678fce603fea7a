// The lobby's part of a headless run's summary line: the balances a player sees in the bars.
#include <string>

#include "data/CEncryption.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/RunSummary.h"
#include "lobby/CGameLobby.h"

void CGameLobby::PublishSummary() {
  // Registering again replaces the same fields, so every lobby may call this.
  engine::AddSummaryField("gold",
                          [] { return std::to_string(g_Enc != nullptr ? g_Enc->GetValue(&g_GOLD) : 0); });
  engine::AddSummaryField("jewel",
                          [] { return std::to_string(g_Enc != nullptr ? g_Enc->GetValue(&g_Jewel) : 0); });
  engine::AddSummaryField("sp", [] { return std::to_string(g_SP); });
  engine::AddSummaryField("level",
                          [] { return std::to_string(g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 0); });
}
