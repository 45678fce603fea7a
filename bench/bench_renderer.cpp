// The GLES2 renderer against SDL's own GL ES 2 renderer on the same headless surface size,
// drawing the same frame: 2000 quads of one sheet, then 200 quads cycling through 20 sheets,
// with the same textures, sizes, rotations and flips and the same flush policy. Every frame ends
// with glFinish so the rasteriser's work is counted, and the main prints the ratio of the median
// frame times and both sides' draw calls, SDL's counted in its context's dispatch table.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/GlDrawCounter.h"
#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/Sprite.h"

namespace {

constexpr int kBigSheetSide = 512;
constexpr int kSmallSheetSide = 128;
constexpr int kSmallSheets = 20;
constexpr int kBigSheetQuads = 2000;
constexpr int kSmallSheetQuads = 200;
constexpr int kMinQuadSide = 8;
constexpr int kMaxQuadSide = 40;

struct SceneQuad {
  int sheet;  // 0 is the big sheet
  int srcX, srcY, w, h;
  float centreX, centreY;  // game coordinates
  float angle;             // degrees clockwise
  bool flipX;
};

uint32_t g_seed = 12345;
int Next(int range) {
  g_seed = g_seed * 1664525u + 1013904223u;
  return static_cast<int>((g_seed >> 8) % static_cast<uint32_t>(range));
}

std::vector<uint8_t> SheetPixels(int side, int salt) {
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7 + salt * 31);
      p[1] = static_cast<uint8_t>(y * 5 + salt * 17);
      p[2] = static_cast<uint8_t>((x ^ y) * 3);
      // Sprite-like coverage: opaque cells with transparent and half-covered borders.
      const int cx = x % 16, cy = y % 16;
      p[3] = (cx == 0 || cy == 0) ? 0 : (cx == 1 || cy == 1) ? 128 : 255;
    }
  }
  return rgba;
}

std::vector<SceneQuad> MakeScene() {
  std::vector<SceneQuad> scene;
  auto add = [&](int sheet, int sheetSide) {
    SceneQuad q;
    q.sheet = sheet;
    q.w = kMinQuadSide + Next(kMaxQuadSide - kMinQuadSide + 1);
    q.h = kMinQuadSide + Next(kMaxQuadSide - kMinQuadSide + 1);
    q.srcX = Next(sheetSide - q.w + 1);
    q.srcY = Next(sheetSide - q.h + 1);
    q.centreX = static_cast<float>(Next(engine::kDesignWidth));
    q.centreY = static_cast<float>(Next(engine::kDesignHeight));
    q.angle = Next(4) == 0 ? static_cast<float>(Next(360)) : 0.f;
    q.flipX = Next(5) == 0;
    scene.push_back(q);
  };
  for (int i = 0; i < kBigSheetQuads; ++i) add(0, kBigSheetSide);
  for (int i = 0; i < kSmallSheetQuads; ++i) add(1 + i % kSmallSheets, kSmallSheetSide);
  return scene;
}

const std::vector<SceneQuad>& Scene() {
  static const std::vector<SceneQuad> scene = MakeScene();
  return scene;
}

// Both renderers, created once for the whole run.
struct Bench {
  engine::GlWindow window;
  engine::GlesRenderer ours;
  std::vector<engine::Sprite> sprites;

  SDL_Window* sdlWindow = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::vector<SDL_Texture*> sdlSheets;
  bool sdlDrawsCounted = false;
  long sdlDrawCalls = 0;  // in the last SDL frame, counted in its context's dispatch table
  // The mid-frame hand-over on neither side (EV_BENCH_HANDOVER=1: on both).
  bool handOver = false;
  bool atlas = true;
  std::string failure;

  bool Init() {
    if (!window.Create(true, engine::kDesignWidth, engine::kDesignHeight, "bench")) {
      failure = window.GetFailure();
      return false;
    }
    if (!ours.Init(engine::kDesignWidth, engine::kDesignHeight)) {
      failure = "GlesRenderer::Init";
      return false;
    }
    const char* handOverSetting = std::getenv("EV_BENCH_HANDOVER");
    handOver = handOverSetting != nullptr && std::string(handOverSetting) == "1";
    ours.SetSoftwareHandOver(handOver);
    // EV_BENCH_ATLAS=0: the small sheets stay textures of their own, to see the atlas's share.
    const char* atlasSetting = std::getenv("EV_BENCH_ATLAS");
    atlas = atlasSetting == nullptr || std::string(atlasSetting) != "0";
    ours.SetAtlasSmallTextures(atlas);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    sdlWindow = SDL_CreateWindow("sdl", 0, 0, engine::kDesignWidth, engine::kDesignHeight,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (sdlWindow != nullptr) sdl = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (sdl == nullptr || SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengles2") {
      failure = std::string("SDL opengles2 renderer: ") + SDL_GetError();
      return false;
    }
    // SDL's context is current right after its renderer was made.
    sdlDrawsCounted = benchgl::CountDrawsOfCurrentContext();

    std::vector<engine::TextureId> ids;
    for (int sheet = 0; sheet <= kSmallSheets; ++sheet) {
      const int side = sheet == 0 ? kBigSheetSide : kSmallSheetSide;
      const std::vector<uint8_t> pixels = SheetPixels(side, sheet);
      window.MakeCurrent();
      ids.push_back(ours.CreateTexture(side, side, pixels.data()));
      SDL_Texture* texture =
          SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
      SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      sdlSheets.push_back(texture);
    }
    for (const SceneQuad& q : Scene()) {
      engine::Sprite& sprite =
          sprites.emplace_back(ids[q.sheet], static_cast<float>(q.srcX), static_cast<float>(q.srcY),
                               static_cast<float>(q.w), static_cast<float>(q.h));
      sprite.SetPosition(q.centreX, engine::kDesignHeight - q.centreY);
      sprite.SetRotation(q.angle);
      sprite.SetFlip(q.flipX, false);
    }
    return true;
  }

  void OursFrame() {
    window.MakeCurrent();
    ours.BeginFrame();
    for (const engine::Sprite& sprite : sprites) sprite.Render(ours);
    ours.EndFrame();
  }
  void OursFinish() {
    window.Swap();
    glFinish();
  }

  void SdlFrame() {
    const long drawsBefore = benchgl::Counted().Total();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const std::vector<SceneQuad>& scene = Scene();
    for (size_t i = 0; i < scene.size(); ++i) {
      const SceneQuad& q = scene[i];
      const SDL_Rect src = {q.srcX, q.srcY, q.w, q.h};
      const SDL_FRect dst = {q.centreX - q.w * 0.5f, q.centreY - q.h * 0.5f, static_cast<float>(q.w),
                             static_cast<float>(q.h)};
      SDL_RenderCopyExF(sdl, sdlSheets[q.sheet], &src, &dst, q.angle, nullptr,
                        q.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      // The same hand-over to a software rasteriser as ours, at the same quad.
      if (static_cast<int>(i) + 1 == HandOverQuads()) {
        SDL_RenderFlush(sdl);
        glFlush();
      }
    }
    SDL_RenderFlush(sdl);
    sdlDrawCalls = benchgl::Counted().Total() - drawsBefore;
  }
  // Where ours hands a frame of this many quads to a software rasteriser (two thirds of the last
  // frame's quads), or -1 when it does not.
  int HandOverQuads() const {
    return handOver && ours.IsSoftwareRaster() ? static_cast<int>(Scene().size()) * 2 / 3 : -1;
  }
  void SdlFinish() {
    SDL_RenderPresent(sdl);
    glFinish();  // SDL's context is current after its present
  }

  // Share of pixels whose channels differ by more than 8 between the two pictures: both must
  // draw the same frame for the comparison to mean anything.
  double PictureDifference() {
    std::vector<uint8_t> a, b(static_cast<size_t>(engine::kDesignWidth) * engine::kDesignHeight * 4);
    OursFrame();
    int w = 0, h = 0;
    if (!ours.ReadPixels(&a, &w, &h)) return 1.0;
    SdlFrame();
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, b.data(), engine::kDesignWidth * 4) != 0) {
      return 1.0;
    }
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[i + c] - b[i + c]) > 8) {
          ++differing;
          break;
        }
      }
    }
    return static_cast<double>(differing) / (a.size() / 4);
  }
};

Bench* g_bench = nullptr;
double g_pairedRatio = 0, g_pairedOurs = 0, g_pairedSdl = 0;

void BM_GlesRenderer(benchmark::State& state) {
  if (g_bench == nullptr) {
    state.SkipWithError("no GL ES 2 context");
    return;
  }
  for (auto _ : state) {
    g_bench->OursFrame();
    g_bench->OursFinish();
  }
  state.counters["draw_calls"] = g_bench->ours.GetDrawCallCount();
  state.counters["quads"] = static_cast<double>(Scene().size());
}
BENCHMARK(BM_GlesRenderer)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_SdlRenderer(benchmark::State& state) {
  if (g_bench == nullptr) {
    state.SkipWithError("no GL ES 2 context");
    return;
  }
  for (auto _ : state) {
    g_bench->SdlFrame();
    g_bench->SdlFinish();
  }
  state.counters["quads"] = static_cast<double>(Scene().size());
  if (g_bench->sdlDrawsCounted) state.counters["draw_calls"] = static_cast<double>(g_bench->sdlDrawCalls);
}
BENCHMARK(BM_SdlRenderer)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

double Median(std::vector<double>* values) {
  if (values->empty()) return 0.0;
  std::sort(values->begin(), values->end());
  return (*values)[values->size() / 2];
}

// Both renderers frame after frame in turn (the order swapped every frame), each frame timed on
// its own: load from other processes then falls on both alike, which the separate runs above
// cannot promise on a shared machine.
void BM_PairedFrames(benchmark::State& state) {
  if (g_bench == nullptr) {
    state.SkipWithError("no GL ES 2 context");
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, sdl;
  ours.reserve(1 << 16);
  sdl.reserve(1 << 16);
  bool oursFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool doOurs = (turn == 0) == oursFirst;
      const Clock::time_point start = Clock::now();
      if (doOurs) {
        g_bench->OursFrame();
        g_bench->OursFinish();
      } else {
        g_bench->SdlFrame();
        g_bench->SdlFinish();
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      (doOurs ? ours : sdl).push_back(ms);
    }
    oursFirst = !oursFirst;
  }
  const double oursMedian = Median(&ours), sdlMedian = Median(&sdl);
  state.counters["gles_ms"] = oursMedian;
  state.counters["sdl_ms"] = sdlMedian;
  state.counters["ratio"] = sdlMedian > 0 ? oursMedian / sdlMedian : 0.0;
  state.counters["draw_calls"] = g_bench->ours.GetDrawCallCount();
  if (g_bench->sdlDrawsCounted) state.counters["sdl_draw_calls"] = static_cast<double>(g_bench->sdlDrawCalls);
  g_pairedRatio = state.counters["ratio"];
  g_pairedOurs = oursMedian;
  g_pairedSdl = sdlMedian;
}
BENCHMARK(BM_PairedFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Keeps the median frame time of each benchmark for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") m_median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const {
    auto it = m_median.find(name);
    return it == m_median.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_median;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the two run interleaved in random order, so that a busy machine slows both
  // alike instead of skewing the ratio; flags given on the command line still win.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  static Bench bench;
  if (bench.Init()) {
    g_bench = &bench;
    std::printf("picture difference against SDL: %.4f of the pixels\n", bench.PictureDifference());
  } else {
    std::printf("renderer benchmark skipped: %s\n", bench.failure.c_str());
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Median("BM_GlesRenderer");
  const double sdl = reporter.Median("BM_SdlRenderer");
  if (ours > 0 && sdl > 0) {
    std::printf("separate runs, median frame: GlesRenderer %.3f ms, SDL %.3f ms, ratio %.2f\n", ours, sdl,
                ours / sdl);
  }
  if (g_pairedRatio > 0) {
    std::printf("paired frames, median frame: GlesRenderer %.3f ms, SDL %.3f ms, ratio %.2f\n", g_pairedOurs,
                g_pairedSdl, g_pairedRatio);
  }
  if (g_bench != nullptr) {
    std::printf("mid-frame hand-over: %s; small sheets %s\n",
                g_bench->HandOverQuads() > 0 ? "both sides, at the same quad" : "neither side",
                g_bench->atlas ? "in the atlas" : "on their own");
    if (g_bench->sdlDrawsCounted)
      std::printf("draw calls per frame: GlesRenderer %d, SDL %ld\n", g_bench->ours.GetDrawCallCount(),
                  g_bench->sdlDrawCalls);
    else
      std::printf("draw calls per frame: GlesRenderer %d, SDL not countable here\n",
                  g_bench->ours.GetDrawCallCount());
  }
  benchmark::Shutdown();
  return 0;
}
