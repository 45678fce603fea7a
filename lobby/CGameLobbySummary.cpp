// The lobby's part of a headless run's summary line: the balances a player sees in the bars.
#include <cstdint>
#include <string>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/RunSummary.h"
#include "lobby/CArenaList.h"
#include "lobby/CGameLobby.h"
#include "save/SaveState.h"

void CGameLobby::PublishSummary() {
  // Registering again replaces the same fields, so every lobby may call this.
  engine::AddSummaryField("gold",
                          [] { return std::to_string(g_Enc != nullptr ? g_Enc->GetValue(&g_GOLD) : 0); });
  engine::AddSummaryField("jewel",
                          [] { return std::to_string(g_Enc != nullptr ? g_Enc->GetValue(&g_Jewel) : 0); });
  engine::AddSummaryField("sp", [] { return std::to_string(g_SP); });
  engine::AddSummaryField("level",
                          [] { return std::to_string(g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 0); });
  // What a saved game brings back: the heroes' experience, stages cleared and items held.
  engine::AddSummaryField("heroexp", [] {
    long long sum = 0;
    if (g_UnitSlot != nullptr)
      for (int i = 0; i < g_UnitSlot->count && i < kRosterMax; ++i) sum += g_UnitSlot->slot[i].exp;
    return std::to_string(sum);
  });
  engine::AddSummaryField("clears", [] {
    int n = 0;
    for (uint8_t mark : g_DugeonClear) n += mark == 2 ? 1 : 0;
    return std::to_string(n);
  });
  engine::AddSummaryField(
      "items", [] { return std::to_string(g_Invetory != nullptr ? g_Invetory->GetInventoryCount() : 0); });
  // The arena ranking as the arena screen lists it, top first: "nick:score" rows joined by commas
  // (spaces in a nickname shown as '_', so that the line stays one field).
  engine::AddSummaryField("ranking", [] {
    std::string rows;
    ArenaRow row;
    for (int j = 0; j < GetArenaRankCount(); ++j) {
      if (!GetArenaRank(j, &row)) continue;
      if (!rows.empty()) rows += ',';
      for (const char* c = row.nick; *c != '\0'; ++c) rows += *c == ' ' ? '_' : *c;
      rows += ':' + std::to_string(row.score);
    }
    return rows;
  });
}
