// The one engine layer that hosts the whole game: it creates the long-lived singletons, runs the
// frame step, turns the engine's touch sets into the current scene's single-finger touches,
// ticks the timers and is the delegate of the shared edit box.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/EditBox.h"
#include "engine/Touch.h"

namespace engine {
class TextEntryBox;
}

class MainFrame : public engine::TouchListener, public engine::EditBoxDelegate {
 public:
  MainFrame();
  ~MainFrame() override;
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  // Creates the singletons and the first scene.
  void Initialize();
  // The per-frame callback.
  void Update();
  void CheckTimer();
  void GetPhoneInfo();
  void PrepareEditBox();
  void DrawLoginFail();
  void InitMission();

  void TouchesBegan(const engine::Touch* touches, int count) override;
  void TouchesMoved(const engine::Touch* touches, int count) override;
  void TouchesEnded(const engine::Touch* touches, int count) override;

  void EditBoxTextChanged(std::string_view text) override;
  void EditBoxEditingDidEnd(std::string_view text) override;

  // 1 from Initialize on; 0 after the host reported a failed platform login.
  uint8_t m_LoginOk = 0;

 private:
  // Frame step parts, in their order.
  void ResendBannerHide();
  bool RunStartBlack();
  void RunScene();
  void CheckBannerLoad();
  void DrawTransferOverlay();
  void DrawBusyIndicator();
  void SwitchScene();

  std::unique_ptr<engine::TextEntryBox> m_EditBox;
};

// The host's answers to "ReadyGoogle".
enum ReadyAnswer : int { kReadyLoggedIn = 1, kReadyWithoutLogin = 2 };

// The game's address in the application store, opened when a newer version is required.
inline constexpr const char* kStorePageAddress = "market://details?id=stonefly.kelpie.emberveil";
