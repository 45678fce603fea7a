// The lobby tests' fixture: the whole game launched on the headless harness over the real content
// pack, entered into the lobby the way `emberveil --lobby` does, with helpers that touch the
// screen as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/CEncryption.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "engine/Application.h"
#include "frame/DeveloperStart.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameReset.h"
#include "lobby/CGameLobby.h"
#include "render/CQuestBox.h"
#include "support/HeadlessApp.h"

namespace lobbytest {

// The frames of the start-black phase before the host is first asked if it is ready.
constexpr int kBlackFrames = 61;
// The lobby's hero-management button.
constexpr int kHeroButtonX = 560, kHeroButtonY = 432;

class LobbyTest : public ::testing::Test {
 protected:
  ~LobbyTest() override {
    ResetGame();
    app.reset();
  }

  // Launches with a ready host and steps until the lobby is up. Unless `keepBox`, the player is
  // past the first start: its box is gone and StandByLobby shows it no more.
  // `settings` chooses the renderer; `phoneInfo` the device's language ("ko", "en") when given.
  void EnterLobby(bool keepBox = false, const testsupport::HeadlessApp::Settings* settings = nullptr,
                  const char* phoneInfo = nullptr) {
    app = settings != nullptr ? std::make_unique<testsupport::HeadlessApp>(*settings)
                              : std::make_unique<testsupport::HeadlessApp>();
    if (phoneInfo != nullptr)
      app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes(phoneInfo)});
    app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
    SetDeveloperLobby(true);
    app->Launch(CreateApplication());
    app->Step(kBlackFrames);
    for (int n = 0; n < 300 && lobby == nullptr; ++n) {
      app->Step();
      lobby = dynamic_cast<CGameLobby*>(g_Proc);
    }
    ASSERT_NE(lobby, nullptr) << "the lobby never came up";
    if (keepBox) return;
    delete g_Box;
    g_Box = nullptr;
    g_FirstStart = 0;
    app->Step(20);  // the game menu slides in
  }

  void Tap(int x, int y) {
    app->Tap(static_cast<float>(x), static_cast<float>(y));
    // A button reports its click once it has grown back to its size.
    app->Step(4);
  }

  // A click of control `id` as the control table sends it.
  void Click(int id) { lobby->SendMess(kLobbyMessCtrl, id, 2, 0); }

  static int Gold() { return g_Enc->GetValue(&g_GOLD); }
  static int Jewel() { return g_Enc->GetValue(&g_Jewel); }
  static void SetJewel(int v) { g_Enc->SetValue(&g_Jewel, v); }
  static void SetGold(int v) { g_Enc->SetValue(&g_GOLD, v); }

  std::unique_ptr<testsupport::HeadlessApp> app;
  CGameLobby* lobby = nullptr;
};

}  // namespace lobbytest
