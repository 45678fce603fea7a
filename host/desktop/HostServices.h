// The desktop host's stand-ins for the phone's services (advertising, game-services login, saved
// games, toasts, web pages, vibration, language), registered on the host bridge under the names
// and signatures the game calls, answering as a phone's host would. Time is counted in frames.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/HostBridge.h"
#include "engine/Label.h"
#include "host/desktop/HostCloudStoreQueue.h"
#include "host/desktop/HostLinks.h"
#include "host/desktop/HostSettings.h"

namespace engine {
class Renderer;
}

namespace desktop {

class HostServices {
 public:
  // How long the stand-ins take, in frames of 1/60 s.
  static constexpr int kBannerLoadFrames = 120;  // a full-screen advertisement loads
  static constexpr int kFullAdFrames = 60;       // the full-screen advertisement is shown
  static constexpr int kVideoFrames = 180;       // a rewarded video plays
  static constexpr int kToastFrames = 120;       // a toast stays up

  explicit HostServices(HostSettings settings, engine::HostBridge& bridge = engine::GetHostBridge());
  ~HostServices();
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;

  // Once per frame: advances the stand-ins' timers and posts the answers that fall due.
  void Tick();
  // Draws the overlays (bar banner, toast, full-screen advertisement, video) over the game.
  void Draw(engine::Renderer& renderer);

  // Calls the host starts itself (its keys and window), on the frame thread between frames.
  void OnWindowClose();
  // Asks the game whether the host may act on the back key; on 1 the quit handler runs.
  void OnBackKey();
  void OnSocialLogin(std::string_view id, std::string_view name, std::string_view email);
  // The title is up: the game-services login reports the profile (once), and on the first start
  // the social login hands the same profile over.
  void OnTitleShown();
  void OnPause();
  // The game's message counter; empty when the game has no such entry point.
  std::optional<int> GetSmsCount();
  void SetQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

  // What tests and the run summary can see.
  bool IsBarBannerShown() const { return m_barBanner; }
  bool IsFullAdShown() const { return m_fullAdLeft > 0; }
  bool IsVideoPlaying() const { return m_videoLeft > 0; }
  bool IsToastShown() const { return m_toastLeft > 0; }
  const std::string& GetToastText() const { return m_toastText; }
  bool IsCloudConnected() const { return m_cloudConnected; }
  // The saved-games service's line of requests (tests plan faults on it).
  HostCloudStoreQueue& GetCloud() { return m_cloud; }
  bool IsGameLoginSent() const { return m_loginSent; }

 private:
  void RegisterAll();
  engine::HostValue ReadyGoogle();
  engine::HostValue PhoneInfo();
  engine::HostValue SetAdMob(int command);
  engine::HostValue PlayVideo(const char* method);
  engine::HostValue ShowToast(std::string_view text);
  engine::HostValue OpenPage(const char* method, std::string_view address);
  engine::HostValue SaveGoogle(std::string_view name, std::string_view text);
  engine::HostValue LoadGoogle(std::string_view name);
  engine::HostValue GoogleConnect();
  void SetUpLabels();

  HostSettings m_settings;
  engine::HostBridge& m_bridge;
  HostCloudStoreQueue m_cloud;
  LinkOpener m_links;
  std::function<void()> m_quit;

  bool m_loginSent = false;
  bool m_ready = false;  // ReadyGoogle said ready with a login
  bool m_cloudConnected = true;
  bool m_barBanner = false;
  int m_bannerLoadLeft = 0;  // frames until a requested advertisement has loaded; 0 none
  int m_fullAdLeft = 0;
  int m_videoLeft = 0;
  int m_toastLeft = 0;
  std::string m_toastText;

  engine::Label m_toastLabel{engine::Label::Kind::SystemFont};
  engine::Label m_adLabel{engine::Label::Kind::SystemFont};
  engine::Label m_videoLabel{engine::Label::Kind::SystemFont};
};

}  // namespace desktop
