// The headless harness: wires fakes into the engine's seams and steps the director.
#include "support/HeadlessApp.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <utility>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/GlyphCache.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace testsupport {

// Both constructors share Init, which puts the fakes into the engine's global seams and picks a
// renderer, so an application given to Launch already finds them. After that nothing moves by
// itself: touches wait in the director's queue until Step runs a frame, and the fake clock
// advances only there. The destructor takes the seams down again, so a test can build another app
// in the same process.
HeadlessApp::HeadlessApp() {
  Init(Settings{});
}
HeadlessApp::HeadlessApp(const Settings& settings) {
  Init(settings);
}

void HeadlessApp::Init(const Settings& settings) {
  // Director and host bridge are process-wide, so state left by an earlier app is dropped before
  // the new setup goes in.
  engine::Director::Get().Reset();
  engine::GetHostBridge().Reset();
  m_clock.SetTime(settings.startTime);
  engine::SetClock(&m_clock);
  engine::SetHttpClient(&m_http);
  engine::SetAudio(&m_audio);
  // The sink captures this, which is why the destructor has to clear it before m_log goes.
  engine::SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });

  std::string content = settings.contentDir;
  if (content.empty()) {
    const char* env = std::getenv("EV_CONTENT_DIR");
    if (env) content = env;
  }
  engine::Files::SetPackageRoot(content.empty() ? "." : content);
  m_saveDir = settings.saveDir;
  // Only a folder named here is marked for removal. One passed in the settings outlives the app,
  // which lets a restart test open the same saves again.
  if (m_saveDir.empty()) {
    std::random_device rd;
    m_saveDir = (std::filesystem::temp_directory_path() / ("ev-save-" + std::to_string(rd()))).string();
    m_ownSaveDir = true;
  }
  engine::Files::SetWritableDir(m_saveDir);

  if (settings.gles) {
    m_window = std::make_unique<engine::GlWindow>();
    if (m_window->Create(true, engine::kDesignWidth, engine::kDesignHeight, "test")) {
      m_gles = std::make_unique<engine::GlesRenderer>();
      if (!m_gles->Init(engine::kDesignWidth, engine::kDesignHeight)) m_gles.reset();
    }
    // A window without a working renderer is of no use, so both go and the recording renderer
    // steps in. Exactly one of m_gles and m_recording is set from here on, as Renderer() requires.
    if (!m_gles) m_window.reset();
  }
  if (!m_gles) m_recording = std::make_unique<engine::RecordingRenderer>();
  // A test may ask for pixels; where no GL context can be made it gets the Recording back end.
  m_glesUnavailable = settings.gles && !m_gles;
  Renderer().SetOutputSize(engine::kDesignWidth, engine::kDesignHeight);
  engine::Director::Get().SetRenderer(&Renderer());
}

HeadlessApp::~HeadlessApp() {
  // The application goes first, while the renderer, bridge and fakes it may still use are in
  // place.
  m_app.reset();
  // The glyph atlases belong to this app's renderer, which goes now.
  engine::GlyphCache::Release(Renderer());
  engine::Director::Get().Reset();
  engine::GetHostBridge().Reset();
  // The seams hold plain pointers to members of this object, so they are cleared before those
  // members are destroyed.
  engine::SetHttpClient(nullptr);
  engine::SetAudio(nullptr);
  engine::SetClock(nullptr);
  engine::SetLogSink(nullptr);
  m_gles.reset();
  m_window.reset();
  if (m_ownSaveDir) {
    // With an error code remove_all reports a failed deletion instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_saveDir, ec);
  }
}

engine::HostBridge& HeadlessApp::Host() {
  return engine::GetHostBridge();
}

engine::Renderer& HeadlessApp::Renderer() {
  if (m_gles) return *m_gles;
  return *m_recording;
}

void HeadlessApp::Launch(std::unique_ptr<engine::Application> app) {
  m_app = std::move(app);
  m_app->DidFinishLaunching();
}

void HeadlessApp::SetFrameCallback(std::function<void()> callback) {
  engine::Director::Get().SetFrameCallback(std::move(callback));
}

void HeadlessApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The frame runs before the clock moves, so the first one sees startTime itself.
    engine::Director::Get().StepFrame();
    // 1000 ms over 60 frames: 16 or 17 ms so a second of frames is exactly a second.
    m_millisRemainder += 1000;
    // The remainder carries the lost fractions: 1000 gives 16 ms and leaves 40, 1040 gives 17 and
    // leaves 20, 1020 gives 17 and leaves 0, so three frames make 50 ms.
    int ms = m_millisRemainder / engine::Director::kFramesPerSecond;
    m_millisRemainder -= ms * engine::Director::kFramesPerSecond;
    m_clock.AdvanceMillis(ms);
  }
}

uint64_t HeadlessApp::Frame() const {
  return engine::Director::Get().GetFrameCount();
}

namespace {
engine::Touch GameTouch(int id, float x, float y) {
  // Engine space has y pointing up, so the game's y is flipped; TouchSet skips this and passes its
  // points as they are.
  return engine::Touch{id, x, engine::kDesignHeight - y};
}
}  // namespace

void HeadlessApp::TouchDown(int id, float x, float y) {
  engine::Touch t = GameTouch(id, x, y);
  engine::Director::Get().QueueTouches(engine::Director::TouchPhase::Began, &t, 1);
}

void HeadlessApp::TouchMove(int id, float x, float y) {
  engine::Touch t = GameTouch(id, x, y);
  engine::Director::Get().QueueTouches(engine::Director::TouchPhase::Moved, &t, 1);
}

void HeadlessApp::TouchUp(int id, float x, float y) {
  engine::Touch t = GameTouch(id, x, y);
  engine::Director::Get().QueueTouches(engine::Director::TouchPhase::Ended, &t, 1);
}

void HeadlessApp::Tap(float x, float y, int id) {
  TouchDown(id, x, y);
  Step();
  TouchUp(id, x, y);
  Step();
}

void HeadlessApp::TouchSet(engine::Director::TouchPhase phase, const std::vector<engine::Touch>& touches) {
  engine::Director::Get().QueueTouches(phase, touches.data(), static_cast<int>(touches.size()));
}

void HeadlessApp::ScriptHostMethod(const std::string& name, const std::string& signature,
                                   std::vector<engine::HostValue> answers) {
  // The answers and the read position sit behind a shared pointer, so copies of the handler
  // advance one common sequence.
  auto state = std::make_shared<std::pair<std::vector<engine::HostValue>, size_t>>(std::move(answers), 0);
  Host().RegisterMethod(name, signature, [state](engine::HostArgs) {
    auto& [values, next] = *state;
    if (values.empty()) return engine::HostValue{};
    // With answers A and B, next runs 0, 1, 2 and stays there, giving A, B, B. The empty check
    // above keeps size() - 1 from wrapping round.
    const engine::HostValue& v = values[std::min(next, values.size() - 1)];
    if (next < values.size()) ++next;
    return v;
  });
}

bool HeadlessApp::LogContains(std::string_view text) const {
  // Each line is searched alone, so a text that spans two log lines is not found.
  for (const auto& line : m_log)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool HeadlessApp::ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
  return Renderer().ReadPixels(rgba, width, height);
}

bool HeadlessApp::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(&rgba, &w, &h)) return false;
  return engine::WritePng(path.c_str(), rgba.data(), w, h);
}

}  // namespace testsupport
