// Paying a popup's price and giving its reward in gold or diamonds, with the server requests and
// the mission counts that follow; a shortage opens the matching shortage popup instead.
#include "data/CEncryption.h"
#include "data/SaveHooks.h"
#include "render/CMessage.h"
#include "render/Font.h"

namespace {

constexpr int kMissionGetJewel = 10;
constexpr int kMissionGetGold = 9;

// The shortage popups' title and texts in the language file.
constexpr int kNoGoldTexts[3] = {7, 8, 9};
constexpr int kNoJewelTexts[3] = {225, 226, 227};

const char* Text(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}

}  // namespace

int CMessage::CheckPrice() {
  // The guarded numbers keep no state of their own: a fresh reader decodes them just as well.
  CEncryption local;
  CEncryption& enc = g_Enc != nullptr ? *g_Enc : local;
  const int price = m_Price;

  if (m_PriceKind == kPayGold && enc.GetValue(&g_GOLD) < price) {
    CreatePopUp(kPopupNoGold, Text(kNoGoldTexts[0]), Text(kNoGoldTexts[1]), Text(kNoGoldTexts[2]),
                kPopupTwoButtons, -1, price, -1, -1);
    return 0;
  }
  if (m_PriceKind == kPayJewel && enc.GetValue(&g_Jewel) < price) {
    CreatePopUp(kPopupNoJewel, Text(kNoJewelTexts[0]), Text(kNoJewelTexts[1]), Text(kNoJewelTexts[2]),
                kPopupTwoButtons, -1, price, -1, -1);
    return 0;
  }

  if (m_PriceKind == kPayGold) {
    enc._ADD(&g_GOLD, -price);
    HookRegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
    HookRegistPacket(kPacketBuyItem, g_BuyItemCode, -1, -1);
  } else if (m_PriceKind == kPayJewel) {
    enc._ADD(&g_Jewel, -price);
    HookRegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
  }

  if (m_RewardKind == kPayJewel) {
    enc._ADD(&g_Jewel, m_RewardAmount);
    HookRegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
    HookCheckLobbyMission(kMissionGetJewel, m_RewardAmount, 0);
  } else if (m_RewardKind == kPayGold) {
    enc._ADD(&g_GOLD, m_RewardAmount);
    HookRegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
    HookCheckLobbyMission(kMissionGetGold, m_RewardAmount, 0);
  }

  m_BuyID = m_PopID;
  InitPopUp();
  return 1;
}
