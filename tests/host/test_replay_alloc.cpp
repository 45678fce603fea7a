// The recorded won battle replayed through the harness with the desktop host's stand-in services,
// as the real program plays it: every frame that neither switched scenes nor ran a scene's Init
// allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "engine/RunSummary.h"
#include "frame/DeveloperStart.h"
#include "host/desktop/HostServices.h"
#include "host/desktop/Replay.h"
#include "support/CountingAllocator.h"
#include "support/HeadlessApp.h"

namespace {

constexpr long kReplayFrames = 8400;

std::vector<desktop::ReplayEvent> ReadRecordedBattle() {
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path() / "data/battle_0_0_1.replay";
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<desktop::ReplayEvent> events;
  std::string error;
  EXPECT_TRUE(desktop::ParseReplay(text, &events, &error)) << path << ": " << error;
  return events;
}

TEST(ReplayAllocations, TheRecordedWonBattleAllocatesNothingOutsideSceneWork) {
  const std::vector<desktop::ReplayEvent> events = ReadRecordedBattle();
  ASSERT_FALSE(events.empty());
  // Without the pack's sheets no unit would hang parts on its sprites, and that path must count.
  const char* content = std::getenv("EV_CONTENT_DIR");
  ASSERT_TRUE(content != nullptr && std::filesystem::is_directory(std::filesystem::path(content) / "unit"))
      << "EV_CONTENT_DIR must name the generated content pack";
  testsupport::HeadlessApp app;
  // A cloud folder as the desktop game has one: the start's marker check finds no upload.
  desktop::HostSettings settings;
  settings.cloudDir = app.SaveDir() + "/cloud";
  desktop::HostServices host(settings, app.Host());
  // Lines go nowhere: the harness's own capture would allocate.
  engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
  SetDeveloperBattle("0:0:1");
  app.Launch(CreateApplication());

  long steadyAllocations = 0, steadyFrames = 0, sceneFrames = 0;
  size_t next = 0;
  for (long frame = 0; frame < kReplayFrames; ++frame) {
    for (; next < events.size() && events[next].frame <= frame; ++next) {
      const desktop::ReplayEvent& e = events[next];
      const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
      if (e.kind == desktop::ReplayEvent::Kind::Down) app.TouchDown(e.id, x, y);
      if (e.kind == desktop::ReplayEvent::Kind::Move) app.TouchMove(e.id, x, y);
      if (e.kind == desktop::ReplayEvent::Kind::Up) app.TouchUp(e.id, x, y);
    }
    engine::TakeSceneWork();
    testsupport::StartCountingAllocations();
    app.Step();
    host.Tick();
    const long allocations = testsupport::StopCountingAllocations();
    if (engine::TakeSceneWork()) {
      ++sceneFrames;
    } else {
      steadyAllocations += allocations;
      ++steadyFrames;
    }
  }
  engine::SetLogSink(std::move(previous));
  SetDeveloperBattle("");

  // The battle was really played to its end: won, and nearly every frame a steady one.
  EXPECT_NE(engine::FormatSummary().find(" result=1 "), std::string::npos) << engine::FormatSummary();
  EXPECT_GT(sceneFrames, 0);
  EXPECT_GT(steadyFrames, kReplayFrames * 9 / 10);
  EXPECT_EQ(steadyAllocations, 0);
}

}  // namespace
