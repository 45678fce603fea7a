// Raising a position buff: the price check, the popup for a shortage, the payment, the requests
// and the mission count.
#include "hero/PositionBuff.h"

#include "data/CEncryption.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"

namespace {

constexpr int kBuffNoGoldTexts[3] = {31, 82, 81};

}  // namespace

bool RaisePositionBuff(int place) {
  if (g_UnitSlot == nullptr || g_Enc == nullptr || place < 0 || place >= kPositionBuffCount) return false;
  if (g_UnitSlot->GetPositionBuff(place) >= kPositionBuffMax) return false;
  const int cost = g_UnitSlot->GetPositionUpgradCost(place);
  if (HeroGold() < cost) {
    PayGold(cost, kBuffNoGoldTexts);  // opens the shortage popup, pays nothing
    return false;
  }
  if (!g_UnitSlot->AddPositionBuff(place)) return false;
  g_Enc->_ADD(&g_GOLD, -cost);
  HookRegistPacket(kPacketUpdateUnitInfo, 0);
  HookRegistPacket(kPacketBuyItem, kCodePositionBase + g_UnitSlot->GetPositionBuff(place));
  HookRegistPacket(kPacketUpdateUserInfo);
  HookCheckLobbyMission(kLobbyEventPosition, 0, 0);
  HookSaveInventory();
  return true;
}
