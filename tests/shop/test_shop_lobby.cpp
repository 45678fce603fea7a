// The shop through the real lobby, touched as a player would, drawn through GLES2 in both
// languages: the card rows, a box bought and revealed, ten boxes, gold for diamonds, a costume
// bought and worn by its hero on the plaza, and all of it still there after a restart with the
// same save folder. With EV_SCREENSHOT_DIR set the screens are written there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyShop.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CMessage.h"
#include "render/Graphics.h"
#include "shop/ShopPlaces.h"
#include "support/ShotCheck.h"

namespace lobbytest {
namespace {

// Where the player touches: the lobby's shop button, the cards' centres, the tabs, the popup's
// confirm button and the reveal's OK.
constexpr int kShopButtonX = 730, kShopButtonY = 432;
constexpr int kTabGoldX = 250, kTabCostumeX = 390, kListX = 690, kTabY = 92;
constexpr int kGroupOkX = 400, kGroupOkY = 446;

class ShopLobby : public LobbyTest, public ::testing::WithParamInterface<const char*> {
 protected:
  ~ShopLobby() override {
    std::error_code ec;
    if (!saveDir.empty()) std::filesystem::remove_all(saveDir, ec);
  }

  void Enter() {
    testsupport::HeadlessApp::Settings settings;
    settings.gles = true;
    settings.saveDir = saveDir;
    lobby = nullptr;
    EnterLobby(false, &settings, GetParam());
  }

  CShop* Shop() const {
    auto* screen = dynamic_cast<CLobbyShop*>(lobby->m_pScreen.get());
    return screen != nullptr ? &screen->GetShop() : nullptr;
  }

  void Shot(const char* name) {
    if (app->GlesUnavailable()) return;
    testsupport::CheckAndSaveShot(*app, name, GetParam());
  }

  // Touches the card and confirms its popup.
  void BuyCard(int card) {
    Tap(kCardX0 + card * kCardDx, kCardY);
    ASSERT_EQ(g_Message->GetPopID(), kShopBuyPopup) << "card " << card;
    Tap(kConfirmX, kConfirmY);
  }

  // Steps until the bought box lies revealed.
  void WatchReveal() {
    CShop* shop = Shop();
    ASSERT_NE(shop, nullptr);
    for (int n = 0; n < 300 && shop->m_RevealState != kRevealShown; ++n) app->Step();
    ASSERT_EQ(shop->m_RevealState, kRevealShown) << "the reveal never ended";
    app->Step(24);  // the cards of a group land
  }

  // The name of the body sheet the lobby's unit of hero `hero` wears.
  std::string HeroSheet(int hero) const {
    CUnitCtrl* units = lobby->m_pUnitCtrl;
    for (int g = 0; g < kImageGroupCount; ++g)
      if (units->imageSlotOwner[g] == hero) {
        const SpriteSheet* sheet = g_Grp->GetSheet(kImageGroupFirstSlot + kImageGroupSlots * g);
        return sheet != nullptr ? sheet->name : "";
      }
    return "";
  }

  std::string saveDir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ev_shop_XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }();
};

TEST_P(ShopLobby, BuysBoxesGoldAndACostumeThatLastAcrossARestart) {
  ASSERT_FALSE(saveDir.empty());
  Enter();
  SetJewel(1000);
  SetGold(100);
  const int itemsBefore = g_Invetory->slotCount;

  Tap(kShopButtonX, kShopButtonY);
  ASSERT_EQ(lobby->m_Tab, kTabShop);
  ASSERT_NE(Shop(), nullptr);
  app->Step(4);
  Shot("shop-boxes");
  // The list button shows the tiers the account's level draws from.
  Tap(kListX, kTabY);
  ASSERT_TRUE(Shop()->m_ListView);
  Shot("shop-tiers");
  Tap(kListX, kTabY);
  EXPECT_FALSE(Shop()->m_ListView);

  // One weapon for 40 diamonds: the reveal plays and hands it over.
  app->ClearLog();
  BuyCard(kBoxWeapon);
  EXPECT_EQ(Jewel(), 960);
  WatchReveal();
  EXPECT_EQ(g_Invetory->slotCount, itemsBefore + 1);
  const _ITEMDATA* weapon = g_Invetory->GetItemDataFromSlot(Shop()->m_DrawnItems[0]);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->equipPos, 1);
  EXPECT_TRUE(app->LogContains("RegistPacket 3037 (10004")) << "the purchase is registered";
  EXPECT_TRUE(app->LogContains("RegistPacket 3017"));
  Shot("shop-reveal");
  Tap(kRevealOkX, kRevealOkY);
  EXPECT_EQ(Shop()->m_RevealState, kRevealNone);

  // Ten armour pieces for 200 diamonds.
  BuyCard(kBoxGroupArmour);
  EXPECT_EQ(Jewel(), 760);
  WatchReveal();
  EXPECT_EQ(g_Invetory->slotCount, itemsBefore + 11);
  Shot("shop-group");
  Tap(kGroupOkX, kGroupOkY);
  EXPECT_EQ(Shop()->m_RevealState, kRevealNone);

  // 5000 gold for 10 diamonds.
  Tap(kTabGoldX, kTabY);
  ASSERT_EQ(Shop()->GetState(), kShopTabGold);
  BuyCard(0);
  EXPECT_EQ(Jewel(), 750);
  EXPECT_EQ(Gold(), 5100);
  Shot("shop-gold");

  // Costume 0 (hero 0's) for 35 diamonds, then worn: the hero on the plaza changes clothes.
  Tap(kTabCostumeX, kTabY);
  ASSERT_EQ(Shop()->GetState(), kShopTabCostume);
  EXPECT_EQ(HeroSheet(0).find("_1"), std::string::npos) << HeroSheet(0);
  BuyCard(0);
  EXPECT_EQ(g_Costume[0], 1);
  Tap(kCardX0, kCardY);
  EXPECT_EQ(g_Message->GetPopID(), -1) << "an owned costume changes without a popup";
  EXPECT_EQ(g_Costume[0], kCostumeWorn);
  EXPECT_EQ(Jewel(), 715);
  EXPECT_NE(HeroSheet(0).find("battle_0_n_1"), std::string::npos) << HeroSheet(0);
  Shot("shop-costume");

  // The back button closes the shop; the saves are written within a few frames.
  Click(kCtrlBack);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  app->Step(30);
  Shot("shop-costume-lobby");
  const int items = g_Invetory->slotCount;

  ResetGame();
  app.reset();
  Enter();
  EXPECT_EQ(Jewel(), 715);
  EXPECT_EQ(Gold(), 5100);
  EXPECT_EQ(g_Invetory->slotCount, items);
  EXPECT_EQ(g_Costume[0], kCostumeWorn);
  EXPECT_NE(HeroSheet(0).find("battle_0_n_1"), std::string::npos) << "the restarted lobby shows the costume";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopLobby, ::testing::Values("ko", "en"));

CShop* OpenShop(CGameLobby* lobby, int arg) {
  if (!lobby->OpenScreen(LobbyScreen::kShop, kTabShop, arg)) return nullptr;
  auto* screen = dynamic_cast<CLobbyShop*>(lobby->m_pScreen.get());
  return screen != nullptr ? &screen->GetShop() : nullptr;
}

TEST_F(LobbyTest, TheGoldBarOpensTheGoldPage) {
  EnterLobby();
  Tap(kMainGoldX, kBarRowY);
  ASSERT_EQ(lobby->m_Tab, kTabShop);
  auto* screen = dynamic_cast<CLobbyShop*>(lobby->m_pScreen.get());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetShop().GetState(), kShopTabGold);
  EXPECT_EQ(screen->GetShop().m_CardCount, 5);
}

TEST_F(LobbyTest, ARewardBoxOpensTheShopOnItsRevealForNothing) {
  EnterLobby();
  SetJewel(5);
  const int items = g_Invetory->slotCount;
  CShop* shop = OpenShop(lobby, kRewardBoxLast);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(lobby->m_Tab, kTabShop);
  EXPECT_EQ(shop->m_BoxKind, kBoxAccessory);
  EXPECT_EQ(g_Invetory->slotCount, items + 1);
  for (int n = 0; n < 300 && shop->m_RevealState != kRevealShown; ++n) app->Step();
  ASSERT_EQ(shop->m_RevealState, kRevealShown);
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(shop->m_DrawnItems[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_GE(item->equipPos, 6);
  EXPECT_LT(shop->m_pUI->GetSlotIndex(kShopRepeat), 0) << "a gift is not bought again from its reveal";
  EXPECT_EQ(Jewel(), 5);
}

TEST_F(LobbyTest, AGameEndedDuringTheRevealKeepsBothThePriceAndTheItem) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ev_shop_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  testsupport::HeadlessApp::Settings settings;
  settings.saveDir = dir;
  EnterLobby(false, &settings);
  SetJewel(100);
  app->Step(30);
  const int items = g_Invetory->slotCount;
  CShop* shop = OpenShop(lobby, kShopTabBox);
  ASSERT_NE(shop, nullptr);
  app->Step(2);
  Tap(kCardX0 + kBoxArmour * kCardDx, kCardY);
  Tap(kConfirmX, kConfirmY);
  ASSERT_EQ(Jewel(), 80);
  app->Step(8);
  ASSERT_NE(shop->m_RevealState, kRevealNone);
  ASSERT_LT(shop->m_RevealState, kRevealShown) << "the game ends while the box is still shut";

  ResetGame();
  app.reset();
  lobby = nullptr;
  EnterLobby(false, &settings);
  EXPECT_EQ(Jewel(), 80);
  EXPECT_EQ(g_Invetory->slotCount, items + 1) << "the paid item was stored with the price";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(LobbyTest, AFullBagOpensTheLobbysInventoryPopupInsteadOfThePurchase) {
  EnterLobby();
  SetJewel(1000);
  g_UnitSlot->invenSlots = g_Invetory->GetInventoryCount();
  CShop* shop = OpenShop(lobby, kShopTabBox);
  ASSERT_NE(shop, nullptr);
  app->Step(2);
  Tap(kCardX0 + kBoxWeapon * kCardDx, kCardY);
  EXPECT_TRUE(lobby->m_InvenPopup);
  EXPECT_EQ(g_Message->GetPopID(), -1);
  EXPECT_EQ(Jewel(), 1000);
  // A box from a mission waits for room as well: nothing is drawn.
  lobby->CloseExpandInventory();
  const int items = g_Invetory->slotCount;
  EXPECT_FALSE(shop->SetRandomBox(kBoxWeapon));
  EXPECT_EQ(g_Invetory->slotCount, items);
}

}  // namespace
}  // namespace lobbytest
