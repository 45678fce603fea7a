// The desktop run, stage by stage: the plan from the options, the files, the window and
// renderer, the audio, HTTP and host stand-ins, the game's launch, the frame loop with its
// touches, screenshots and pace, and the summary line.
#include "host/desktop/DesktopRun.h"
#include "host/desktop/GameServerLink.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataGlobals.h"
#include "data/IProcess.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/CurlHttpClient.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/FrameAllocations.h"
#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MixerAudio.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "engine/RunSummary.h"
#include "engine/View.h"
#include "frame/CTitle.h"
#include "frame/DeveloperStart.h"
#include "frame/FrameGlobals.h"
#include "host/desktop/ArenaBot.h"
#include "host/desktop/ArenaLobbyWalk.h"
#include "host/desktop/EventPump.h"
#include "host/desktop/FrameClock.h"
#include "host/desktop/FramePacer.h"
#include "host/desktop/HostServices.h"
#include "host/desktop/LocalProfile.h"
#include "host/desktop/Replay.h"
#include "host/desktop/RunPlan.h"
#include "host/desktop/ShotRenderer.h"
#include "net/CNetWorkCtrl.h"
#include "net/HttpServiceSettings.h"
#include "save/CFileManager.h"
#include "server/http/HttpService.h"
#include "server/http/ServiceKey.h"

namespace desktop {

namespace {

constexpr int kExitBadInput = 2;

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "emberveil: %s\n", message.c_str());
  return code;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The window (or offscreen surface) and the renderer that draws into it.
struct Screen {
  std::unique_ptr<engine::GlWindow> window;
  std::unique_ptr<engine::Renderer> renderer;
  ShotRenderer* shots = nullptr;  // set when a headless run writes screenshots
  engine::View view;
};

// A window must be a real one on the display the environment names: without this, SDL falls
// back to a driver that shows nothing, and the game would run unseen until killed.
bool OpenWindow(const Options& options, Screen* screen, std::string* error) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && *wayland != '\0' ? "wayland,x11" : "x11");
  }
  const char* display = std::getenv("DISPLAY");
  const std::string where = display != nullptr && *display != '\0' ? display : "(none)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = "no display server answers on display " + where + " (" + SDL_GetError() + ")";
    return false;
  }
  screen->window = std::make_unique<engine::GlWindow>();
  if (!screen->window->Create(false, options.windowWidth, options.windowHeight, "Ember Veil")) {
    *error =
        "cannot open a window with OpenGL ES 2 on display " + where + ": " + screen->window->GetFailure();
    return false;
  }
  const char* driver = screen->window->GetBackendName();
  if (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0) {
    *error = std::string("no display server answers (the video driver is ") + driver + ")";
    return false;
  }
  return true;
}

bool OpenScreen(const Options& options, const RunPlan& plan, Screen* screen, std::string* error) {
  if (!plan.headless) {
    if (!OpenWindow(options, screen, error)) return false;
  } else if (plan.screenshotEvery > 0) {
    screen->window = std::make_unique<engine::GlWindow>();
    if (!screen->window->Create(true, options.windowWidth, options.windowHeight, "Ember Veil"))
      screen->window.reset();
  }
  if (screen->window) {
    int w = 0, h = 0;
    screen->window->GetDrawableSize(&w, &h);
    auto gles = std::make_unique<engine::GlesRenderer>();
    if (gles->Init(w, h)) {
      screen->renderer = std::move(gles);
    } else {
      screen->window.reset();
    }
  }
  if (!screen->renderer) {
    if (!plan.headless) {
      *error = "cannot open a window with OpenGL ES 2";
      return false;
    }
    // A headless run that writes no pictures needs no pixels: the Recording back end runs the
    // same frames without a GL context, many times faster.
    if (plan.screenshotEvery > 0)
      engine::Log("no GL context: drawing to the recording back end, no screenshots");
    screen->renderer = std::make_unique<engine::RecordingRenderer>();
  } else if (plan.headless) {
    auto shots = std::make_unique<ShotRenderer>(std::move(screen->renderer));
    screen->shots = shots.get();
    screen->renderer = std::move(shots);
  }
  int dw = options.windowWidth, dh = options.windowHeight;
  if (screen->window) screen->window->GetDrawableSize(&dw, &dh);
  if (plan.headless) dw = engine::kDesignWidth, dh = engine::kDesignHeight;
  screen->view.SetFrameSize(dw, dh);
  screen->renderer->SetOutputSize(dw, dh);
  return true;
}

// The sound and HTTP back ends and the in-process HTTP service, installed for the game until
// the run ends.
struct Services {
  std::unique_ptr<engine::Audio> audio;
  std::unique_ptr<engine::CurlHttpClient> http;
  std::unique_ptr<HttpService> service;
  ~Services() {
    engine::SetHttpClient(nullptr);
    engine::SetAudio(nullptr);
    SetHttpServiceSettings(HttpServiceSettings{});
    if (service) service->Stop();
  }
};

// The client's HTTP service: the one --service names; beside the game server --server names (its
// port + 1); none with --offline; else one started here on loopback, its accounts in the game
// server's database file of the save folder. Both sides read the per-install key.
void OpenHttpService(const Options& options, const RunPlan& plan, const std::string& configDir,
                     Services* services) {
  HttpServiceSettings settings;
  std::string error;
  GameServerChoice remote;
  if (options.offline && options.service.empty()) {
    engine::Log("offline: no HTTP service, its requests fail");
    return;
  }
  if (!LoadOrCreateServiceKey(configDir + "/service.key", &settings.key, &error)) {
    engine::Log("no HTTP service key (%s): requests to the service fail", error.c_str());
    return;
  }
  if (!options.service.empty()) {
    settings.url = options.service;
  } else if (!options.server.empty() && ParseGameServer(options.server, &remote) &&
             remote.kind == GameServerChoice::Kind::kRemote && remote.port < 65535) {
    settings.url = "http://" + remote.host + ":" + std::to_string(remote.port + 1) + "/";
  } else {
    HttpServiceConfig config;
    config.key = settings.key;
    config.storePath = plan.saveDir + "/server.db";
    config.pictureDir = plan.contentDir + "/promo";
    services->service = std::make_unique<HttpService>();
    if (!services->service->Start(config, "127.0.0.1", 0, &error)) {
      engine::Log("the in-process HTTP service did not start: %s", error.c_str());
      services->service.reset();
      return;
    }
    settings.url = services->service->Url();
  }
  engine::Log("HTTP service at %s", settings.url.c_str());
  SetHttpServiceSettings(settings);
}

void OpenServices(const Options& options, const RunPlan& plan, const std::string& configDir,
                  Services* services) {
  services->audio = plan.headless ? std::make_unique<engine::NullAudio>() : engine::CreateAudioOrSilence();
  engine::SetAudio(services->audio.get());
  services->http = engine::CurlHttpClient::Create();
  if (services->http)
    engine::SetHttpClient(services->http.get());
  else
    engine::Log("no HTTP client: requests to the service fail");
  OpenHttpService(options, plan, configDir, services);
}

// A window plays with the in-process server unless told otherwise; a headless run (the demo, the
// replays) has none unless asked, since answers arriving in real time would make its frames
// depend on the machine.
GameServerChoice ChooseGameServer(const Options& options, const RunPlan& plan) {
  GameServerChoice choice;
  if (options.offline || (options.server.empty() && plan.headless)) {
    choice.kind = GameServerChoice::Kind::kOffline;
  } else if (!options.server.empty()) {
    ParseGameServer(options.server, &choice);
  }
  return choice;
}

HostSettings MakeHostSettings(const Options& options, const std::string& configDir) {
  HostSettings s;
  LocalProfile profile;
  bool created = false;
  std::string error;
  if (LoadOrCreateProfile(configDir, &profile, &created, &error)) {
    s.playerId = profile.id;
    s.playerName = profile.name;
    s.firstStart = created;
  } else {
    engine::Log("%s: signing in as %s", error.c_str(), s.playerId.c_str());
  }
  // The demo's touches follow the Korean text's typing (host/desktop/DemoScript.cpp).
  const bool demo = options.headless && options.inputFile.empty() && options.battle.empty() &&
                    !options.lobby && options.story < 0;
  s.language = !options.lang.empty() ? options.lang : demo ? "ko" : LanguageFromEnvironment();
  s.readyAnswer = options.ready == "2"      ? HostSettings::ReadyAnswer::ReadyWithoutLogin
                  : options.ready == "none" ? HostSettings::ReadyAnswer::Absent
                                            : HostSettings::ReadyAnswer::Ready;
  s.videoResult = options.video == "skip"   ? HostSettings::VideoResult::Skip
                  : options.video == "fail" ? HostSettings::VideoResult::Unable
                                            : HostSettings::VideoResult::End;
  s.cloudResult = options.cloud == "fail"      ? HostSettings::CloudResult::Fail
                  : options.cloud == "offline" ? HostSettings::CloudResult::NotConnected
                                               : HostSettings::CloudResult::Normal;
  s.bannerLoadOff = !options.bannerLoads;
  s.openLinks = options.openLinks;
  s.cloudDir = options.cloudDir.empty() ? engine::Files::GetWritablePath() + "cloud" : options.cloudDir;
  s.cloudFaults = options.cloudFaults;
  s.cloudAnswerFrames = static_cast<int>(options.cloudAnswerFrames);
  return s;
}

// The frames per second of a headless run at `speed` times the game's own rate (at least one).
uint32_t HeadlessFramesPerSecond(double speed) {
  const double fps = speed * engine::Director::kFramesPerSecond;
  return fps < 1 ? 1u : static_cast<uint32_t>(std::lround(fps));
}

// The frames of a run, from the launched game to the end of the plan or of the game.
class FrameLoop {
 public:
  FrameLoop(const RunPlan& plan, Screen& screen, HostServices& host, engine::Application& app,
            ReplayRecorder* recorder, const Options& options, engine::CurlHttpClient* http)
      : m_plan(plan),
        m_http(http),
        m_screen(screen),
        m_host(host),
        m_events(screen.window.get(), *screen.renderer, screen.view, host, app, recorder, options.windowWidth,
                 options.windowHeight),
        m_clock(plan.clockStartMicros, plan.clockUtc),
        m_pacer(SDL_GetPerformanceFrequency(), engine::Director::kFramesPerSecond),
        m_headlessPacer(SDL_GetPerformanceFrequency(), HeadlessFramesPerSecond(plan.speed)) {
    if (options.autoplay == "arena" || options.autoplay == "arena-lobby")
      m_arenaBot = std::make_unique<ArenaBot>(static_cast<uint32_t>(options.seedSet ? options.seed : 1));
    if (options.autoplay == "arena-lobby") m_lobbyWalk = std::make_unique<ArenaLobbyWalk>();
  }

  // Returns the number of screenshots written.
  int Run() {
    // EV_COUNT_ALLOCS=1: the operator new calls of the frames that built no scene go on the
    // summary line.
    const char* countAllocs = std::getenv("EV_COUNT_ALLOCS");
    const bool counting = countAllocs != nullptr && std::string_view(countAllocs) == "1";
    engine::SetAllocationCounting(counting);
    engine::Director& director = engine::Director::Get();
    if (m_plan.headless) engine::SetClock(&m_clock);
    m_host.SetQuitHandler([this] { m_quit = true; });
    m_pacer.Start(SDL_GetPerformanceCounter());
    m_headlessPacer.Start(SDL_GetPerformanceCounter());
    while (!m_quit && !director.IsEnding()) {
      const long frame = static_cast<long>(director.GetFrameCount());
      if (m_plan.frameLimit >= 0 && frame >= m_plan.frameLimit) break;
      Step(frame);
      if (!m_plan.headless) Pace(m_pacer);
      if (m_plan.headless && m_plan.speed > 0) Pace(m_headlessPacer);
    }
    if (m_plan.headless) engine::SetClock(nullptr);
    engine::SetAllocationCounting(false);
    if (counting)
      engine::AddSummaryField("allocs", [steady = m_steadyAllocations] { return std::to_string(steady); });
    return m_shots;
  }

 private:
  bool IsShotFrame(long frame) const {
    return m_plan.screenshotEvery > 0 && !m_plan.outDir.empty() && frame % m_plan.screenshotEvery == 0;
  }

  void Step(long frame) {
    engine::Director& director = engine::Director::Get();
    m_clock.SetFrame(director.GetFrameCount());
    m_events.Poll(frame, &m_quit);
    while (m_nextScripted < m_plan.script.size() && m_plan.script[m_nextScripted].frame <= frame)
      QueueReplayEvent(m_plan.script[m_nextScripted++]);
    if (m_arenaBot) {
      m_arenaBot->Step(frame);
      if (m_lobbyWalk) m_lobbyWalk->Step(frame, m_arenaBot->Finished());
      if (m_lobbyWalk ? m_lobbyWalk->Finished() : m_arenaBot->Finished()) m_quit = true;
    }
    const bool shot = IsShotFrame(frame);
    if (m_screen.shots != nullptr) m_screen.shots->SetDrawing(shot);
    // Headless frames run as fast as they can: each answer is waited for, so it arrives one frame
    // after its request and a scripted session plays the same on any machine.
    if (m_plan.headless && m_http != nullptr) m_http->Settle(kHeadlessAnswerWaitMs);
    if (m_plan.headless && g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SettleAnswer(kHeadlessAnswerWaitMs);
    const long allocationsBefore = engine::GetAllocationCount();
    engine::TakeSceneWork();
    director.StepFrame();
    m_host.Tick();
    // A title that stays past its first frame (no developer start left it) takes the platform login.
    const bool title =
        g_ProcState == kSceneTitle && dynamic_cast<CTitle*>(g_Proc) != nullptr && NextState == kNoNextState;
    m_titleFrames = title ? m_titleFrames + 1 : 0;
    if (m_titleFrames >= 2) m_host.OnTitleShown();
    if (!engine::TakeSceneWork()) m_steadyAllocations += engine::GetAllocationCount() - allocationsBefore;
    if (shot && WriteScreenshot(director.GetFrameCount() - 1)) ++m_shots;
    if (m_screen.window && (m_screen.shots == nullptr || shot)) m_screen.window->Swap();
  }

  bool WriteScreenshot(uint64_t frame) {
    int w = 0, h = 0;
    if (!m_screen.renderer->ReadPixels(&m_pixels, &w, &h)) return false;
    char name[64];
    std::snprintf(name, sizeof name, "/frame%06llu.png", static_cast<unsigned long long>(frame));
    return engine::WritePng((m_plan.outDir + name).c_str(), m_pixels.data(), w, h);
  }

  void Pace(FramePacer& pacer) {
    const uint64_t wait = pacer.FrameDone(SDL_GetPerformanceCounter());
    const uint64_t ms = wait * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 0) SDL_Delay(static_cast<uint32_t>(ms));
  }

  static constexpr int kHeadlessAnswerWaitMs = 5000;

  const RunPlan& m_plan;
  engine::CurlHttpClient* m_http;
  Screen& m_screen;
  HostServices& m_host;
  EventPump m_events;
  FrameClock m_clock;
  FramePacer m_pacer;
  FramePacer m_headlessPacer;     // --speed
  std::vector<uint8_t> m_pixels;  // one picture's pixels, reused by every screenshot
  size_t m_nextScripted = 0;
  std::unique_ptr<ArenaBot> m_arenaBot;
  // --autoplay arena-lobby
  std::unique_ptr<ArenaLobbyWalk> m_lobbyWalk;
  int m_titleFrames = 0;  // frames the title has stayed, 0 when another scene is up
  long m_steadyAllocations = 0;
  int m_shots = 0;
  bool m_quit = false;
};

}  // namespace

int Run(const Options& options) {
  RunPlan plan;
  std::string error;
  if (!MakeRunPlan(options, HasDisplay(), &plan, &error)) return Fail(kExitBadInput, error);
  if (plan.headless && !options.headless) engine::Log("no display: running headless");

  engine::Files::SetPackageRoot(plan.contentDir);
  engine::Files::SetWritableDir(plan.saveDir);
  if (options.seedSet) srand48(options.seed);
  if (!options.battle.empty() && !DeveloperBattleInPackage(options.battle.c_str()))
    return Fail(kExitBadInput, "--battle " + options.battle + ": the content has no such stage");
  if (options.story >= 0 && !DeveloperStoryInPackage(options.story))
    return Fail(kExitBadInput,
                "--story " + std::to_string(options.story) + ": the content has no such world");

  ReplayRecorder recorder;
  if (!options.recordFile.empty() && !recorder.Open(options.recordFile))
    return Fail(kExitBadInput, "cannot write " + options.recordFile);

  Screen screen;
  if (!OpenScreen(options, plan, &screen, &error)) return Fail(kExitBadInput, error);
  const std::string configDir = options.configDir.empty() ? DefaultConfigDir() : options.configDir;
  Services services;
  OpenServices(options, plan, configDir, &services);
  HostServices host(MakeHostSettings(options, configDir));
  GameServerLink gameServer;
  if (!gameServer.Open(ChooseGameServer(options, plan), engine::Files::GetWritablePath(), &error))
    return Fail(kExitBadInput, "the game server cannot start: " + error);

  engine::Director& director = engine::Director::Get();
  director.SetRenderer(screen.renderer.get());
  director.SetOverlay([&host](engine::Renderer& r) { host.Draw(r); });
  engine::AddSummaryField("frames", [&director] { return std::to_string(director.GetFrameCount()); });

  if (options.story >= 0)
    SetDeveloperStory(options.story);
  else if (!options.battle.empty())
    SetDeveloperBattle(options.battle.c_str());
  else if (options.lobby)
    SetDeveloperLobby(true);
  else if (options.arena)
    SetDeveloperArena(true);
  std::unique_ptr<engine::Application> app = CreateApplication();
  app->DidFinishLaunching();
  gameServer.StartAccount();

  FrameLoop loop(plan, screen, host, *app, &recorder, options, services.http.get());
  const int shots = loop.Run();

  if (plan.headless) {
    if (shots > 0) std::printf("screenshots: %d written to %s\n", shots, plan.outDir.c_str());
    std::printf("%s\n", engine::FormatSummary().c_str());
  }
  // Every save the game queued is on disk before the program ends.
  if (g_FileManager != nullptr) g_FileManager->Flush();
  gameServer.Close();
  director.Reset();
  return 0;
}

}  // namespace desktop
