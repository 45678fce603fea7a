// The lobby allocates nothing per frame once it is built: every operator new of this test program
// is counted while the party animates, the SP countdown ticks, the menu is touched and a popup
// opens and closes.
#include <gtest/gtest.h>

#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CUICtrl.h"
#include "render/Sound.h"
#include "support/CountingAllocator.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, FramesAllocateNothingOnceBuilt) {
  EnterLobby();
  g_SP = 3;  // below the maximum, so the recharge countdown is drawn and changes every second
  SetJewel(50);
  // Every popup of this run once before counting: a popup's buttons are built when it opens.
  for (int round = 0; round < 2; ++round) {
    Tap(kMainSPX, kBarRowY);  // the SP bar opens the purchase
    Tap(490, 350);            // its cancel
  }
  app->Step(120);
  for (size_t i = 0; i < engine::HostBridge::kCallLogCapacity; ++i)
    app->Host().Call("warm", "(I)V", {engine::HostValue::Int(0)});

  // The harness's null audio keeps a record of every effect played, which allocates; the click of
  // a pressed button is the harness's cost, not the lobby's, so effects are off while counting.
  g_GameOption[kOptionEffects] = 0;
  engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
  bool opened = false;
  testsupport::StartCountingAllocations();
  for (int i = 0; i < 600; ++i) {
    if (i == 150) opened = g_SPBuyPop != 0;
    if (i == 100) app->TouchDown(0, kMainSPX, kBarRowY);
    if (i == 104) app->TouchUp(0, kMainSPX, kBarRowY);
    if (i == 200) app->TouchDown(0, 490, 350);
    if (i == 204) app->TouchUp(0, 490, 350);
    if (i % 90 == 40) app->TouchDown(0, 300, 250);  // on the party: nothing to press
    if (i % 90 == 44) app->TouchUp(0, 300, 250);
    app->Step();
  }
  const long allocations = testsupport::StopCountingAllocations();
  engine::SetLogSink(std::move(previous));
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(opened) << "the purchase opened while counting";
  EXPECT_EQ(g_SPBuyPop, 0) << "and closed again";
}

}  // namespace
}  // namespace lobbytest
