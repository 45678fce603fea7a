// The desktop run loop: SDL events become touch sets, keys and host calls; each frame goes
// through the director; a window is paced at 60 frames per second.
#include "host/desktop/DesktopRun.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/CurlHttpClient.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/FrameAllocations.h"
#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MixerAudio.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "engine/RunSummary.h"
#include "engine/TextEntryBox.h"
#include "engine/View.h"
#include "frame/DeveloperStart.h"
#include "host/desktop/FrameClock.h"
#include "host/desktop/HostServices.h"
#include "host/desktop/Replay.h"

namespace desktop {

namespace {

constexpr uint32_t kFrameMicros = 1000000 / engine::Director::kFramesPerSecond;

// The built-in session of a headless run without --input: a dungeon battle of the content played
// to its result screen by chains drawn across the rune board, one row after another.
constexpr const char* kDemoBattle = "0:0:1";
constexpr long kDemoFrames = 8400;
constexpr long kDemoScreenshotEvery = 600;
constexpr long kDemoFirstChain = 400;   // after the start, the title load and the battle's banner
constexpr long kDemoChainPeriod = 240;  // room for the heroes' attacks and the enemies' answer
constexpr int kDemoChains = 34;
constexpr int kBoardCols = 10;
constexpr int kBoardRows = 3;
constexpr int kCellSize = 61;
constexpr int kFirstCellX = 124;  // centre of the board's top-left cell, game coordinates
constexpr int kFirstCellY = 322;

std::vector<ReplayEvent> DemoScript() {
  std::vector<ReplayEvent> events;
  for (int chain = 0; chain < kDemoChains; ++chain) {
    long frame = kDemoFirstChain + chain * kDemoChainPeriod;
    const int y = kFirstCellY + kCellSize * (chain % kBoardRows);
    for (int col = 0; col < kBoardCols; ++col) {
      ReplayEvent e{};
      e.frame = frame;
      e.kind = col == 0 ? ReplayEvent::Kind::Down : ReplayEvent::Kind::Move;
      e.x = kFirstCellX + kCellSize * col;
      e.y = y;
      events.push_back(e);
      frame += 2;
    }
    ReplayEvent up = events.back();
    up.frame = frame;
    up.kind = ReplayEvent::Kind::Up;
    events.push_back(up);
  }
  return events;
}

std::string DefaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/emberveil";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/emberveil";
}

bool ReadTextFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Mouse and fingers to touch sets in engine space.
class InputRouter {
 public:
  InputRouter(const engine::View& view, ReplayRecorder* recorder) : m_view(view), m_recorder(recorder) {}

  void Queue(engine::Director::TouchPhase phase, int id, float wx, float wy, long frame) {
    engine::Touch t;
    t.id = id;
    m_view.WindowToEngine(wx, wy, &t.x, &t.y);
    engine::Director::Get().QueueTouches(phase, &t, 1);
    if (m_recorder && m_recorder->IsOpen()) {
      ReplayEvent e{};
      e.frame = frame;
      e.kind = phase == engine::Director::TouchPhase::Began   ? ReplayEvent::Kind::Down
               : phase == engine::Director::TouchPhase::Moved ? ReplayEvent::Kind::Move
                                                              : ReplayEvent::Kind::Up;
      e.id = id;
      e.x = static_cast<int>(t.x);
      e.y = static_cast<int>(engine::kDesignHeight - t.y);
      m_recorder->Write(e);
    }
  }

 private:
  const engine::View& m_view;
  ReplayRecorder* m_recorder;
};

void QueueReplayEvent(const ReplayEvent& e) {
  engine::Touch t;
  t.id = e.id;
  t.x = static_cast<float>(e.x);
  t.y = static_cast<float>(engine::kDesignHeight - e.y);
  auto phase = e.kind == ReplayEvent::Kind::Down   ? engine::Director::TouchPhase::Began
               : e.kind == ReplayEvent::Kind::Move ? engine::Director::TouchPhase::Moved
                                                   : engine::Director::TouchPhase::Ended;
  engine::Director::Get().QueueTouches(phase, &t, 1);
}

bool WriteScreenshot(engine::Renderer& renderer, const std::string& dir, uint64_t frame) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!renderer.ReadPixels(&rgba, &w, &h)) return false;
  char name[64];
  std::snprintf(name, sizeof name, "frame%06llu.png", static_cast<unsigned long long>(frame));
  return engine::WritePng((dir + "/" + name).c_str(), rgba.data(), w, h);
}

}  // namespace

int Run(const Options& options) {
  const bool headless = options.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  if (headless && !options.headless) engine::Log("no display: running headless");

  // Files.
  std::string content = options.contentDir;
  if (content.empty()) {
    const char* env = std::getenv("EV_CONTENT_DIR");
    content = env && *env ? env : "build/content";
  }
  if (!std::filesystem::is_directory(content))
    engine::Log("content folder %s does not exist: pictures and texts will be missing", content.c_str());
  engine::Files::SetPackageRoot(content);
  engine::Files::SetWritableDir(options.saveDir.empty() ? DefaultSaveDir() : options.saveDir);
  if (options.seedSet) srand48(options.seed);
  if (!options.battle.empty() && !DeveloperBattleInPackage(options.battle.c_str())) {
    std::fprintf(stderr, "emberveil: --battle %s: the content has no such stage\n", options.battle.c_str());
    return 2;
  }

  if (options.story >= 0 && !DeveloperStoryInPackage(options.story)) {
    std::fprintf(stderr, "emberveil: --story %d: the content has no such world\n", options.story);
    return 2;
  }

  // Touch script.
  std::vector<ReplayEvent> script;
  const bool demo = headless && options.inputFile.empty();
  if (!options.inputFile.empty()) {
    std::string text, error;
    if (!ReadTextFile(options.inputFile, &text)) {
      std::fprintf(stderr, "emberveil: cannot read %s\n", options.inputFile.c_str());
      return 2;
    }
    if (!ParseReplay(text, &script, &error)) {
      std::fprintf(stderr, "emberveil: %s: %s\n", options.inputFile.c_str(), error.c_str());
      return 2;
    }
  } else if (demo && !options.lobby && options.story < 0) {
    script = DemoScript();
  }
  long frameLimit = options.frames;
  if (frameLimit < 0 && demo) frameLimit = kDemoFrames;
  if (frameLimit < 0 && headless && !script.empty()) frameLimit = script.back().frame + 120;
  long screenshotEvery = options.screenshotEvery;
  std::string outDir = options.outDir;
  if (demo && screenshotEvery == 0) screenshotEvery = kDemoScreenshotEvery;
  if (screenshotEvery > 0 && outDir.empty()) outDir = "build/screenshots";
  if (!outDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
  }

  // Clock: a headless run takes its time from the frame count.
  FrameClock frameClock;
  if (headless) engine::SetClock(&frameClock);

  // Window and renderer.
  // A headless run that writes no pictures needs no pixels: the Recording back end runs the same
  // frames without a GL context, many times faster.
  std::unique_ptr<engine::GlWindow> window;
  if (!headless || screenshotEvery > 0) {
    window = std::make_unique<engine::GlWindow>();
    if (!window->Create(headless, options.windowWidth, options.windowHeight, "Ember Veil")) window.reset();
  }
  std::unique_ptr<engine::Renderer> renderer;
  if (window) {
    int w = 0, h = 0;
    window->GetDrawableSize(&w, &h);
    auto gles = std::make_unique<engine::GlesRenderer>();
    if (gles->Init(w, h))
      renderer = std::move(gles);
    else
      window.reset();
  }
  if (!renderer) {
    if (!headless) {
      std::fprintf(stderr, "emberveil: cannot open a window with OpenGL ES 2\n");
      return 1;
    }
    if (screenshotEvery > 0) engine::Log("no GL context: drawing to the recording back end, no screenshots");
    renderer = std::make_unique<engine::RecordingRenderer>();
  }
  engine::View view;
  int dw = options.windowWidth, dh = options.windowHeight;
  if (window) window->GetDrawableSize(&dw, &dh);
  if (headless) dw = engine::kDesignWidth, dh = engine::kDesignHeight;
  view.SetFrameSize(dw, dh);
  renderer->SetOutputSize(dw, dh);

  // Audio and HTTP.
  std::unique_ptr<engine::Audio> audio =
      headless ? std::make_unique<engine::NullAudio>() : engine::CreateAudioOrSilence();
  engine::SetAudio(audio.get());
  std::unique_ptr<engine::CurlHttpClient> http = engine::CurlHttpClient::Create();
  if (http)
    engine::SetHttpClient(http.get());
  else
    engine::Log("no HTTP client: requests to the service fail");

  // Host stand-ins.
  HostSettings hostSettings;
  hostSettings.language = options.lang.empty() ? LanguageFromEnvironment() : options.lang;
  hostSettings.readyAnswer = options.ready == "2"      ? HostSettings::ReadyAnswer::ReadyWithoutLogin
                             : options.ready == "none" ? HostSettings::ReadyAnswer::Absent
                                                       : HostSettings::ReadyAnswer::Ready;
  hostSettings.videoResult = options.video == "skip"   ? HostSettings::VideoResult::Skip
                             : options.video == "fail" ? HostSettings::VideoResult::Unable
                                                       : HostSettings::VideoResult::End;
  hostSettings.cloudResult = options.cloud == "fail"      ? HostSettings::CloudResult::Fail
                             : options.cloud == "offline" ? HostSettings::CloudResult::NotConnected
                                                          : HostSettings::CloudResult::Normal;
  hostSettings.bannerLoadOff = !options.bannerLoads;
  hostSettings.openLinks = options.openLinks;
  hostSettings.cloudDir = engine::Files::GetWritablePath() + "cloud";
  HostServices host(hostSettings);
  bool quit = false;
  host.SetQuitHandler([&quit] { quit = true; });

  engine::Director& director = engine::Director::Get();
  director.SetRenderer(renderer.get());
  director.SetOverlay([&host](engine::Renderer& r) { host.Draw(r); });
  engine::AddSummaryField("frames", [&director] { return std::to_string(director.GetFrameCount()); });

  ReplayRecorder recorder;
  if (!options.recordFile.empty() && !recorder.Open(options.recordFile)) {
    std::fprintf(stderr, "emberveil: cannot write %s\n", options.recordFile.c_str());
    return 2;
  }
  // Pointer events come in window points, which differ from drawable pixels on dense screens.
  engine::View pointerView;
  pointerView.SetFrameSize(options.windowWidth, options.windowHeight);
  InputRouter input(pointerView, &recorder);

  if (options.story >= 0)
    SetDeveloperStory(options.story);
  else if (!options.battle.empty())
    SetDeveloperBattle(options.battle.c_str());
  else if (options.lobby)
    SetDeveloperLobby(true);
  else if (demo)
    SetDeveloperBattle(kDemoBattle);
  std::unique_ptr<engine::Application> app = CreateApplication();
  app->DidFinishLaunching();

  // EV_COUNT_ALLOCS=1: the operator new calls of the frames that built no scene go on the summary line.
  const char* countAllocs = std::getenv("EV_COUNT_ALLOCS");
  const bool countingAllocations = countAllocs != nullptr && std::string_view(countAllocs) == "1";
  engine::SetAllocationCounting(countingAllocations);
  long steadyAllocations = 0;

  size_t nextScripted = 0;
  bool mouseDown = false;
  bool background = false;
  int shots = 0;
  uint64_t nextTick = SDL_GetTicks64() * 1000;
  while (!quit && !director.IsEnding()) {
    const long frame = static_cast<long>(director.GetFrameCount());
    if (frameLimit >= 0 && frame >= frameLimit) break;
    frameClock.SetFrame(director.GetFrameCount());

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      auto* box = dynamic_cast<engine::TextEntryBox*>(director.GetEditBox());
      switch (ev.type) {
        case SDL_QUIT:
          // The game ends itself through its entry point; a game without one closes at once.
          if (engine::GetHostBridge().HasEntryPoint("nativeNotifyFinish"))
            host.OnWindowClose();
          else
            quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window) {
            window->GetDrawableSize(&dw, &dh);
            view.SetFrameSize(dw, dh);
            renderer->SetOutputSize(dw, dh);
            pointerView.SetFrameSize(ev.window.data1, ev.window.data2);
          } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !background) {
            background = true;
            app->DidEnterBackground();
          } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED && background) {
            background = false;
            app->WillEnterForeground();
          }
          break;
        case SDL_KEYDOWN:
          if (ev.key.keysym.sym == SDLK_F11 && window) {
            window->ToggleFullscreen();
          } else if (box && box->IsOpen()) {
            box->HandleKey(engine::KeyFromSdl(ev.key.keysym.sym));
          } else if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
            host.OnBackKey();
          }
          break;
        case SDL_TEXTINPUT:
          if (box && box->IsOpen()) box->HandleTextInput(ev.text.text);
          break;
        case SDL_TEXTEDITING:
          if (box && box->IsOpen()) box->HandleTextEditing(ev.edit.text);
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
            float gx = ev.button.x * static_cast<float>(engine::kDesignWidth) / pointerView.GetFrameWidth();
            float gy = ev.button.y * static_cast<float>(engine::kDesignHeight) / pointerView.GetFrameHeight();
            if (box && box->IsVisible() && box->HandleClick(gx, gy)) break;
            mouseDown = true;
            input.Queue(engine::Director::TouchPhase::Began, 0, ev.button.x, ev.button.y, frame);
          }
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown && ev.motion.which != SDL_TOUCH_MOUSEID)
            input.Queue(engine::Director::TouchPhase::Moved, 0, ev.motion.x, ev.motion.y, frame);
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT && mouseDown && ev.button.which != SDL_TOUCH_MOUSEID) {
            mouseDown = false;
            input.Queue(engine::Director::TouchPhase::Ended, 0, ev.button.x, ev.button.y, frame);
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Finger ids start above the mouse's touch 0.
          int id = 1 + static_cast<int>(ev.tfinger.fingerId % 1000);
          auto phase = ev.type == SDL_FINGERDOWN     ? engine::Director::TouchPhase::Began
                       : ev.type == SDL_FINGERMOTION ? engine::Director::TouchPhase::Moved
                                                     : engine::Director::TouchPhase::Ended;
          input.Queue(phase, id, ev.tfinger.x * pointerView.GetFrameWidth(),
                      ev.tfinger.y * pointerView.GetFrameHeight(), frame);
          break;
        }
        default:
          break;
      }
    }
    while (nextScripted < script.size() && script[nextScripted].frame <= frame)
      QueueReplayEvent(script[nextScripted++]);

    const long allocationsBefore = engine::GetAllocationCount();
    engine::TakeSceneWork();
    director.StepFrame();
    host.Tick();
    if (!engine::TakeSceneWork()) steadyAllocations += engine::GetAllocationCount() - allocationsBefore;
    if (screenshotEvery > 0 && frame % screenshotEvery == 0 && !outDir.empty()) {
      if (WriteScreenshot(*renderer, outDir, director.GetFrameCount() - 1)) ++shots;
    }
    if (window) window->Swap();

    if (!headless) {
      // Fixed 60 Hz whatever the monitor's refresh rate.
      nextTick += kFrameMicros;
      uint64_t now = SDL_GetTicks64() * 1000;
      if (nextTick > now)
        SDL_Delay(static_cast<uint32_t>((nextTick - now) / 1000));
      else if (now - nextTick > 100000)
        nextTick = now;  // far behind (a stall): do not race to catch up
    }
  }

  engine::SetAllocationCounting(false);
  if (countingAllocations)
    engine::AddSummaryField("allocs", [steadyAllocations] { return std::to_string(steadyAllocations); });
  if (headless) {
    if (shots > 0) std::printf("screenshots: %d written to %s\n", shots, outDir.c_str());
    std::printf("%s\n", engine::FormatSummary().c_str());
  }
  director.Reset();
  engine::SetHttpClient(nullptr);
  engine::SetAudio(nullptr);
  engine::SetClock(nullptr);
  return 0;
}

}  // namespace desktop
