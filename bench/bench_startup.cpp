// The start of the game headless, as `emberveil --headless --battle 0:0:1` runs it: each sample
// is a fresh process (forked before anything of the game exists) that launches the game on the
// Recording back end and times the title's first frame and the battle's first frame from the
// launch; and the decoding of every picture of the pack, the bulk of a start. The program ends
// with "startup first_battle=S title_load=S", the medians in seconds.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/CGameBattle.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "frame/CTitle.h"
#include "frame/DeveloperStart.h"
#include "frame/FrameGlobals.h"
#include "host/desktop/FrameClock.h"
#include "host/desktop/HostServices.h"
#include "host/desktop/RunPlan.h"

namespace {

// Far more frames than the start needs; a start that takes longer is reported as failed.
constexpr int kFrameLimit = 2000;
constexpr double kGoalFirstBattle = 0.15;
constexpr double kGoalTitleLoad = 0.1;

struct StartTimes {
  double titleLoad = -1;    // seconds from the launch to the end of the title's first frame
  double firstBattle = -1;  // seconds from the launch to the end of the battle's first frame
};

// The child's part: the host's set-up of a headless run without pictures, then frames until the
// battle has drawn its first frame.
StartTimes LaunchAndTime(const std::string& content, const std::string& saveDir) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point launch = Clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - launch).count(); };
  StartTimes times;
  engine::SetLogSink([](std::string_view) {});
  engine::Files::SetPackageRoot(content);
  engine::Files::SetWritableDir(saveDir);
  // The program's default clock: a fixed start, in UTC.
  desktop::FrameClock frameClock(desktop::kFixedClockStartSeconds * 1000000, true);
  engine::SetClock(&frameClock);
  engine::RecordingRenderer renderer;
  renderer.SetOutputSize(engine::kDesignWidth, engine::kDesignHeight);
  engine::NullAudio audio;
  engine::SetAudio(&audio);
  desktop::HostSettings settings;
  settings.language = "en";
  desktop::HostServices host(settings);
  engine::Director& director = engine::Director::Get();
  director.SetRenderer(&renderer);
  SetDeveloperBattle("0:0:1");
  std::unique_ptr<engine::Application> app = CreateApplication();
  app->DidFinishLaunching();
  bool battleBuilt = false;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    frameClock.SetFrame(director.GetFrameCount());
    const bool battleBefore = CGameBattle::GetCurrent() != nullptr;
    director.StepFrame();
    host.Tick();
    if (times.titleLoad < 0 && dynamic_cast<CTitle*>(g_Proc) != nullptr) times.titleLoad = seconds();
    // The frame that built the battle ran its Init; the next one is its first own frame.
    if (battleBuilt && battleBefore) {
      times.firstBattle = seconds();
      break;
    }
    battleBuilt = battleBuilt || CGameBattle::GetCurrent() != nullptr;
  }
  return times;
}

// One fresh process per sample, so every start finds nothing loaded, as a launch does.
bool TimeOneStart(const std::string& content, StartTimes* out) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ev_bench_startup_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const StartTimes times = LaunchAndTime(content, pattern + "/");
    const ssize_t written = write(fds[1], &times, sizeof times);
    _exit(written == static_cast<ssize_t>(sizeof times) ? 0 : 1);
  }
  close(fds[1]);
  StartTimes times;
  const ssize_t got = child > 0 ? read(fds[0], &times, sizeof times) : -1;
  close(fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  if (got != static_cast<ssize_t>(sizeof times) || times.firstBattle < 0 || times.titleLoad < 0) return false;
  *out = times;
  return true;
}

std::vector<double> g_firstBattle, g_titleLoad;

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_Startup(benchmark::State& state) {
  const char* env = std::getenv("EV_CONTENT_DIR");
  const std::string content = env != nullptr && *env ? env : "build/content";
  if (!std::filesystem::is_directory(content)) {
    state.SkipWithError("no content pack (EV_CONTENT_DIR)");
    return;
  }
  engine::Files::SetPackageRoot(content);
  for (auto _ : state) {
    StartTimes times;
    if (!TimeOneStart(content, &times)) {
      state.SkipWithError("the game did not reach its first battle frame");
      return;
    }
    state.SetIterationTime(times.firstBattle);
    g_firstBattle.push_back(times.firstBattle);
    g_titleLoad.push_back(times.titleLoad);
  }
  state.counters["first_battle_s"] = Median(g_firstBattle);
  state.counters["title_load_s"] = Median(g_titleLoad);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// Every picture of the pack decoded once per iteration, read into memory beforehand: what the
// PNG filters the generator picks and the decoder cost, apart from everything else of a start.
void BM_DecodePack(benchmark::State& state) {
  const char* env = std::getenv("EV_CONTENT_DIR");
  const std::string content = env != nullptr && *env ? env : "build/content";
  engine::Files::SetPackageRoot(content);
  std::vector<std::vector<uint8_t>> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(content, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".png") continue;
    std::vector<uint8_t> bytes;
    if (engine::Files::ReadPackageFile(std::filesystem::relative(e.path(), content).string(), &bytes))
      files.push_back(std::move(bytes));
  }
  if (files.empty()) {
    state.SkipWithError("no pictures in the content pack (EV_CONTENT_DIR)");
    return;
  }
  size_t fileBytes = 0;
  for (const auto& f : files) fileBytes += f.size();
  std::vector<uint8_t> rgba;
  double pixels = 0;
  for (auto _ : state) {
    for (const auto& f : files) {
      int w = 0, h = 0;
      engine::DecodeImage(f.data(), f.size(), &rgba, &w, &h);
      pixels += static_cast<double>(w) * h;
    }
  }
  state.counters["pictures"] = static_cast<double>(files.size());
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
  state.counters["Mpixel_per_s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePack)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double firstBattle = Median(g_firstBattle), titleLoad = Median(g_titleLoad);
  std::printf("goals: first battle frame within %.2f s, title within %.2f s of the launch\n",
              kGoalFirstBattle, kGoalTitleLoad);
  std::printf("startup first_battle=%.3f title_load=%.3f\n", firstBattle, titleLoad);
  return 0;
}
