// The shop over the story field: opened by the field's shop control, a box bought and revealed
// with the field's popups, the purse shown over the field, and the field back once the shop's
// close button is touched. Drawn through GLES2 in both languages; with EV_SCREENSHOT_DIR set the
// screen is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "engine/Application.h"
#include "field/CGameFieldMode.h"
#include "frame/CGameManager.h"
#include "frame/DeveloperStart.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameReset.h"
#include "render/CMessage.h"
#include "shop/CFieldShop.h"
#include "support/HeadlessApp.h"

namespace {

constexpr int kBlackFrames = 61;
constexpr int kFieldShopControl = 1401;
constexpr int kCardX = 117 + 2 * 180, kCardY = 265;  // the single weapon box
constexpr int kConfirmX = 300, kConfirmY = 350;
constexpr int kRevealOkX = 606, kRevealOkY = 387;
constexpr int kCloseX = 775, kCloseY = 25;

class ShopField : public ::testing::TestWithParam<const char*> {
 protected:
  ~ShopField() override {
    ResetGame();
    app.reset();
  }

  void Tap(int x, int y) {
    app->Tap(static_cast<float>(x), static_cast<float>(y));
    app->Step(4);
  }

  CFieldShop* Shop() const { return dynamic_cast<CFieldShop*>(field->shop.get()); }

  std::unique_ptr<testsupport::HeadlessApp> app;
  CGameFieldMode* field = nullptr;
};

TEST_P(ShopField, OpensOverTheFieldSellsABoxAndCloses) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  app = std::make_unique<testsupport::HeadlessApp>(settings);
  app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes(GetParam())});
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
  SetDeveloperStory(0);
  app->Launch(CreateApplication());
  app->Step(kBlackFrames);
  for (int n = 0; n < 400 && field == nullptr; ++n) {
    app->Step();
    if (auto* game = dynamic_cast<CGameManager*>(g_Proc))
      field = dynamic_cast<CGameFieldMode*>(game->GetSubScene());
  }
  ASSERT_NE(field, nullptr) << "the field never came up";
  app->Step(10);
  g_Enc->SetValue(&g_Jewel, 100);
  const int items = g_Invetory->slotCount;

  field->SendMess(0, kFieldShopControl, 2, 0);
  ASSERT_NE(Shop(), nullptr);
  app->Step(2);
  Tap(kCardX, kCardY);
  ASSERT_EQ(g_Message->GetPopID(), kShopBuyPopup);
  Tap(kConfirmX, kConfirmY);
  EXPECT_EQ(g_Enc->GetValue(&g_Jewel), 60);
  EXPECT_EQ(g_Invetory->slotCount, items + 1);
  for (int n = 0; n < 300 && Shop()->GetShop().m_RevealState != kRevealShown; ++n) app->Step();
  ASSERT_EQ(Shop()->GetShop().m_RevealState, kRevealShown);
  Tap(kRevealOkX, kRevealOkY);
  EXPECT_EQ(Shop()->GetShop().m_RevealState, kRevealNone);

  // Short of diamonds: the shortage popup opens over the field, charges nothing, and its
  // confirm button closes it.
  g_Enc->SetValue(&g_Jewel, 30);
  Tap(kCardX, kCardY);
  Tap(kConfirmX, kConfirmY);
  ASSERT_EQ(g_Message->GetPopID(), kPopupNoJewel);
  EXPECT_EQ(g_Enc->GetValue(&g_Jewel), 30);
  EXPECT_EQ(g_Invetory->slotCount, items + 1);
  Tap(kConfirmX, kConfirmY);
  EXPECT_EQ(g_Message->GetPopID(), -1);

  const char* dir = std::getenv("EV_SCREENSHOT_DIR");
  if (!app->GlesUnavailable() && dir != nullptr && *dir != 0) {
    EXPECT_TRUE(app->SaveScreenshot(std::string(dir) + "/shop-field-" + GetParam() + ".png"));
  }
  Tap(kCloseX, kCloseY);
  app->Step(2);
  EXPECT_EQ(field->shop, nullptr) << "the close button takes the shop away";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopField, ::testing::Values("ko", "en"));

}  // namespace
