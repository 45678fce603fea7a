// The shop allocates nothing per frame once it is open: every operator new of this test program is
// counted while the card row is dragged and flung, and while a bought box's reveal plays to its
// end and the drawn item lies on its card.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "lobby/LobbyShop.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CMessage.h"
#include "render/Sound.h"
#include "shop/ShopPlaces.h"
#include "support/CountingAllocator.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, ShopFramesAllocateNothingOnceOpen) {
  EnterLobby();
  SetJewel(200);
  ASSERT_TRUE(lobby->OpenScreen(LobbyScreen::kShop, kTabShop, kShopTabBox));
  CShop& shop = dynamic_cast<CLobbyShop*>(lobby->m_pScreen.get())->GetShop();
  // One purchase and reveal before counting: the popup's buttons are built when it opens, and the
  // reveal's buttons when it ends.
  for (int round = 0; round < 2; ++round) {
    Tap(kCardX0 + kBoxArmour * kCardDx, kCardY);
    Tap(kConfirmX, kConfirmY);
    for (int n = 0; n < 300 && shop.m_RevealState != kRevealShown; ++n) app->Step();
    app->Step(40);
    if (round == 0) Tap(kRevealOkX, kRevealOkY);
  }
  ASSERT_EQ(shop.m_RevealState, kRevealShown);
  Tap(kRevealOkX, kRevealOkY);
  app->Step(60);
  for (size_t i = 0; i < engine::HostBridge::kCallLogCapacity; ++i)
    app->Host().Call("warm", "(I)V", {engine::HostValue::Int(0)});

  g_GameOption[kOptionEffects] = 0;
  engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
  testsupport::StartCountingAllocations();
  for (int i = 0; i < 300; ++i) {
    // A drag across the row that flings it, then a rest.
    if (i % 100 == 10) app->TouchDown(0, 600, 300);
    if (i % 100 > 10 && i % 100 < 20) app->TouchMove(0, static_cast<float>(600 - (i % 100 - 10) * 30), 300);
    if (i % 100 == 20) app->TouchUp(0, 330, 300);
    app->Step();
  }
  const long rowAllocations = testsupport::StopCountingAllocations();
  // The reveal of a box bought again from the same card.
  shop.SetState(kShopTabBox);
  app->Step(30);
  Tap(kCardX0 + kBoxArmour * kCardDx, kCardY);
  Tap(kConfirmX, kConfirmY);
  ASSERT_EQ(shop.m_RevealState, kRevealVeil);
  testsupport::StartCountingAllocations();
  for (int n = 0; n < 300 && shop.m_RevealState != kRevealShown; ++n) app->Step();
  app->Step(40);
  const long revealAllocations = testsupport::StopCountingAllocations();
  engine::SetLogSink(std::move(previous));
  EXPECT_EQ(rowAllocations, 0);
  EXPECT_EQ(revealAllocations, 0);
  EXPECT_EQ(shop.m_RevealState, kRevealShown);
}

}  // namespace
}  // namespace lobbytest
