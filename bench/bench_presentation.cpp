// One busy game frame through the presentation layer: 300 frames from 10 sheets (some faded,
// some turned), 40 labels of which half are Korean, and 3 image numbers. Measured on the
// Recording back end (the cost of the drawing rules themselves) and on the GLES2 back end on a
// headless surface (every frame ends with glFinish), with the GL draw calls per frame and the
// heap allocations per frame once warm.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/GlyphCache.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RecordingRenderer.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

// Counts each call of the replaced operator new in the whole process and never goes down, so only
// the difference between two readings means anything. Relaxed order is enough because no other
// data is published through it.
std::atomic<long> g_allocations{0};

}  // namespace

// Out of line: inlined next to a new-expression, GCC would not see that this operator new is
// malloc underneath and would warn of a mismatched free.
__attribute__((noinline)) void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken here for lack of memory, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr int kSheets = 10;
constexpr int kFramesPerSheet = 30;
// The sheets take slots 100 to 109, one for each value of s.
constexpr int kFirstSlot = 100;
constexpr int kFrameSide = 40;
constexpr int kSheetSide = 256;  // six by six frames of 40 pixels
constexpr int kLabels = 40;
constexpr int kDigitSet = 11;

// High byte first. Negative values go out in two's complement: -20 becomes FF EC.
void PutBE16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  out->push_back(static_cast<uint8_t>(v & 0xFF));
}

// A package folder with the ten sheets, made once for the run.
class BenchPackage {
 public:
  BenchPackage() {
    // mkdtemp replaces the X's in place, so it needs a writable string. If it fails, m_root stays
    // empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "ev_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_root = pattern;
    std::filesystem::create_directories(m_root + "/bench");
    for (int s = 0; s < kSheets; ++s) {
      std::vector<uint8_t> ani;
      PutBE16(&ani, kFramesPerSheet);
      for (int f = 0; f < kFramesPerSheet; ++f) {
        // Frames with a rotation point use the optional group, as unit sheets do.
        const int flags = f % 3 == 0 ? 0x01 : 0;
        ani.push_back(static_cast<uint8_t>(flags));
        // Frames fill the sheet row by row, six to a row: frame 8 starts at x 80, y 40. A record
        // is 13 bytes, or 21 when the flag adds the four values below.
        for (int v :
             {(f % 6) * kFrameSide, (f / 6) * kFrameSide, kFrameSide, kFrameSide, kFrameSide / 2, kFrameSide})
          PutBE16(&ani, v);
        if (flags)
          for (int v : {0, -kFrameSide / 2, 0, 0}) PutBE16(&ani, v);
      }
      const std::string base = m_root + "/bench/sheet" + std::to_string(s);
      // The temporary stream closes at the end of this statement, so the file is complete before
      // anything loads it.
      std::ofstream(base + ".ani", std::ios::binary)
          .write(reinterpret_cast<const char*>(ani.data()), ani.size());
      std::vector<uint8_t> rgba(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
      for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i * 7 + s * 40);
        rgba[i + 1] = static_cast<uint8_t>(i / 1024);
        rgba[i + 2] = static_cast<uint8_t>(s * 25);
        // Every sixteenth pixel is transparent. As 16 divides the sheet width, these line up as
        // columns at x 0, 16, 32 and so on.
        rgba[i + 3] = (i / 4) % 16 == 0 ? 0 : 255;
      }
      engine::WritePng((base + ".png").c_str(), rgba.data(), kSheetSide, kSheetSide);
    }
  }
  ~BenchPackage() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
  }
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
};

// Korean text lands on even indices and English on odd ones. DrawFrame indexes the result up to
// kLabels - 1, so the two must keep the same count.
std::vector<std::string> MakeTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < kLabels / 2; ++i) {
    texts.push_back("공격력 " + std::to_string(100 + i * 37) + " 증가");
    texts.push_back("Attack +" + std::to_string(100 + i * 37));
  }
  return texts;
}

// Points the presentation at `renderer` and loads the sheets and the digit set.
bool Prepare(engine::Renderer* renderer) {
  ResetRenderGlobals(renderer);
  for (int s = 0; s < kSheets; ++s) {
    const std::string name = "bench/sheet" + std::to_string(s);
    if (g_Grp->LoadSprite(kFirstSlot + s, name.c_str()) != 1) {
      // The renderer is a local of the calling benchmark and dies when that returns, so the
      // globals must not keep it.
      ResetRenderGlobals(nullptr);
      return false;
    }
  }
  g_Grp->CreateNumber(kDigitSet, kFirstSlot, 0, 14, 1);
  return true;
}

void DrawFrame(const std::vector<std::string>& texts) {
  for (int s = 0; s < kSheets; ++s) {
    for (int f = 0; f < kFramesPerSheet; ++f) {
      // The product is reduced before 20 is added, so x stays within 20 to 779 and y within 40 to
      // 439. Sheet 1, frame 5 gives 35 * 37 = 1295, which leaves 535, so x is 555 and y is 148.
      const int x = 20 + (s * kFramesPerSheet + f) * 37 % 760, y = 40 + (s * 53 + f * 11) % 400;
      // The order of the tests decides the mix: per sheet, frames 0, 10 and 20 are turned, then 7,
      // 14, 21 and 28 go to SpriteBlt2, and the other 23 are plain or flipped.
      if (f % 10 == 0) {
        g_Grp->m_RotateAngle = 30 + f;
        g_Grp->SpriteBlt(kFirstSlot + s, f, x, y, 0);
      } else if (f % 7 == 0) {
        g_Grp->SpriteBlt2(kFirstSlot + s, f, x, y, 160, 0, 0, 0);
      } else {
        g_Grp->SpriteBlt(kFirstSlot + s, f, x, y, f % 4 == 0 ? kFlipHorizontal : 0);
      }
    }
  }
  for (int i = 0; i < kLabels; ++i)
    g_Font->DrawText(texts[i].c_str(), 40.f + (i % 4) * 190, 30.f + (i / 4) * 44, i % 3, 255, 240, 200, 255);
  g_Grp->SetComma(0, 4);
  g_Grp->DrawImageNumber(kDigitSet, 1234567, 400, 20, 1);
  g_Grp->SetFillZeroNumber(6);
  g_Grp->DrawImageNumber(kDigitSet, 4096, 700, 20, 2);
  g_Grp->DrawImageNumber(kDigitSet, 99999, 100, 460, 255, 0x111, 64, 1.5f, 1.5f, 0);
}

const BenchPackage& Package() {
  // Built on first use, shared by both benchmarks and removed at exit.
  static const BenchPackage package;
  return package;
}

void BM_FrameRecording(benchmark::State& state) {
  engine::Files::SetPackageRoot(Package().Root());
  engine::RecordingRenderer renderer;
  if (!Prepare(&renderer)) {
    state.SkipWithError("sheets did not load");
    return;
  }
  const std::vector<std::string> texts = MakeTexts();
  // Untimed frames let first-use allocations happen before the baseline is read.
  for (int warm = 0; warm < 3; ++warm) {
    renderer.BeginFrame();
    DrawFrame(texts);
    renderer.EndFrame();
  }
  const long before = g_allocations.load();
  for (auto _ : state) {
    renderer.BeginFrame();
    DrawFrame(texts);
    renderer.EndFrame();
  }
  state.counters["quads"] = renderer.GetDrawCallCount();
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  ResetRenderGlobals(nullptr);
  // Must come while the renderer is still alive, since the release works through it.
  engine::GlyphCache::Release(renderer);
}
BENCHMARK(BM_FrameRecording)->Unit(benchmark::kMicrosecond);

void BM_FrameGles(benchmark::State& state) {
  engine::Files::SetPackageRoot(Package().Root());
  engine::GlWindow window;
  engine::GlesRenderer renderer;
  if (!window.Create(true, engine::kDesignWidth, engine::kDesignHeight, "bench")) {
    state.SkipWithError(window.GetFailure());
    return;
  }
  // Prepare runs only if Init succeeded.
  if (!renderer.Init(engine::kDesignWidth, engine::kDesignHeight) || !Prepare(&renderer)) {
    state.SkipWithError("GLES2 renderer or sheets not ready");
    return;
  }
  const std::vector<std::string> texts = MakeTexts();
  for (int warm = 0; warm < 3; ++warm) {
    renderer.BeginFrame();
    DrawFrame(texts);
    renderer.EndFrame();
    glFinish();
  }
  const long before = g_allocations.load();
  for (auto _ : state) {
    renderer.BeginFrame();
    DrawFrame(texts);
    renderer.EndFrame();
    // Inside the timed loop, so that drawing is measured to its end and not just queued.
    glFinish();
  }
  state.counters["gl_draw_calls"] = renderer.GetDrawCallCount();
  // glGetString needs a current context, so the name is read before the teardown.
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  ResetRenderGlobals(nullptr);
  engine::GlyphCache::Release(renderer);
  renderer.Shutdown();
}
BENCHMARK(BM_FrameGles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::SetLogSink([](std::string_view) {});
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the flags it knows, so whatever is left is a mistake and ends
  // the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
