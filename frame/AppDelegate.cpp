// The application delegate the engine runs: at launch it makes the one MainFrame layer, hands its
// frame step and touch handling to the director and starts the game; it also pauses and resumes
// the game when the application goes to the background and comes back.
#include <memory>
#include <string>

#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/RunSummary.h"
#include "frame/GameHooks.h"
#include "frame/MainFrame.h"
#include "render/Sound.h"

namespace {

constexpr int kMusicOn = 1;

class AppDelegate : public engine::Application {
 public:
  ~AppDelegate() override {
    engine::Director& director = engine::Director::Get();
    director.SetFrameCallback(nullptr);
    director.SetTouchListener(nullptr);
    engine::GetHostBridge().SetEntryPoint("nativeNotifyFinish", nullptr);
    RemoveVideoEntryPoints();
    RemoveHostEntryPoints();
  }

  void DidFinishLaunching() override {
    // The director already runs 60 frames a second over the stretched 800 x 480 design area.
    engine::Director& director = engine::Director::Get();
    m_Frame = std::make_unique<MainFrame>();
    MainFrame* frame = m_Frame.get();
    director.SetTouchListener(frame);
    director.SetFrameCallback([frame] { frame->Update(); });
    engine::GetHostBridge().SetEntryPoint("nativeNotifyFinish", [](engine::HostArgs) {
      engine::Director::Get().End();
      return engine::HostValue{};
    });
    InstallVideoEntryPoints();
    InstallHostEntryPoints();
    engine::AddSummaryField("scene", [] { return std::to_string(g_ProcState); });
    frame->Initialize();
  }

  void DidEnterBackground() override {
    if (g_Sound != nullptr) g_Sound->Pause(kMusicSlot);
    engine::Director::Get().StopFrameCallbacks();
    if (g_Util != nullptr) g_Util->SetPause();
  }

  void WillEnterForeground() override {
    engine::Director::Get().StartFrameCallbacks();
    if (g_Sound != nullptr && g_GameOption[kOptionMusic] == kMusicOn) g_Sound->Resume(kMusicSlot);
    if (g_Util != nullptr) g_Util->SetResume();
  }

 private:
  std::unique_ptr<MainFrame> m_Frame;
};

}  // namespace

std::unique_ptr<engine::Application> CreateApplication() {
  return std::make_unique<AppDelegate>();
}
