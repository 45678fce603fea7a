// The desktop program's arena entry and headless pace on the command line: what they take, what
// they refuse in one line, and the pace a run gets when --speed does not say.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/desktop/FramePacer.h"
#include "host/desktop/Options.h"
#include "host/desktop/RunPlan.h"

namespace {

namespace fs = std::filesystem;

// Follows the headless speed from the command line to the clock. ParseOptions reads it into
// Options, where -1 means it was not given, MakeRunPlan turns that into the pace of the run, and
// FramePacer works out when each frame is due. The arena switch is checked along the same path,
// against the options it cannot be combined with and for the script it must leave empty.
TEST(ArenaPaceOptions, SpeedAndArenaParseAndTheirBadFormsAreOneLine) {
  struct Good {
    std::vector<std::string> args;
    double speed;
    bool arena;
  } const good[] = {
      {{"--speed", "2.5"}, 2.5, false},
      {{"--speed", "0"}, 0, false},
      {{"--speed", "1000"}, 1000, false},
      {{"--arena", "--server", "127.0.0.1:5000"}, -1, true},
      {{}, -1, false},
  };
  for (const Good& g : good) {
    desktop::Options o;
    std::string error;
    ASSERT_TRUE(desktop::ParseOptions(g.args, &o, &error)) << error;
    EXPECT_EQ(o.speed, g.speed);
    EXPECT_EQ(o.arena, g.arena);
  }
  // Zero is a valid speed but 0.001 is below the smallest one accepted, and 1001 is just above the
  // upper limit of 1000. An explicit -1 is refused, so it cannot be mistaken for the unset value.
  // The rows pairing --arena with another entry put it first in some and last in others.
  const std::vector<std::vector<std::string>> bad = {
      {"--speed"},
      {"--speed", "-1"},
      {"--speed", "fast"},
      {"--speed", "1001"},
      {"--speed", "0.001"},
      {"--speed", "2x"},
      {"--speed", ""},
      {"--arena", "--offline"},
      {"--arena", "--lobby"},
      {"--battle", "0:0:1", "--arena"},
      {"--story", "0", "--arena"},
      {"--autoplay", "arena-lobby", "--arena"},
      {"--autoplay", "arena-lobby", "--lobby"},
      {"--autoplay", "arena-lobby", "--offline"},
      {"--autoplay", "arena-lobby", "--battle", "0:0:1"},
      {"--autoplay", "lobby"},
  };
  for (const auto& args : bad) {
    desktop::Options o;
    std::string error;
    EXPECT_FALSE(desktop::ParseOptions(args, &o, &error)) << args.back();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// Builds a small content directory for MakeRunPlan. The process id in its name keeps test
// processes running at the same time apart, and TearDown removes the whole tree, saves included.
class ArenaPacePlan : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ev_arenapace_" + std::to_string(getpid()));
    fs::create_directories(dir / "pack" / "fonts");
    std::ofstream(dir / "pack" / "title.png") << "x";
    std::ofstream(dir / "pack" / "iteminfo.dat") << "x";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The default pace applies only when the run is headless, has a server and was given no speed. An
// explicit 0 is kept as 0, and a run with a window gets 0 even when the option says 4.
TEST_F(ArenaPacePlan, AHeadlessRunTalkingToAServerIsPacedUnlessTold) {
  struct Case {
    bool headless;
    const char* server;
    double speed;  // the option; -1 unset
    double pace;   // the plan's
  } const cases[] = {
      {true, "", -1, 0},
      {true, "127.0.0.1:9000", -1, desktop::kServerHeadlessSpeed},
      {true, "local", -1, desktop::kServerHeadlessSpeed},
      {true, "127.0.0.1:9000", 0, 0},
      {true, "", 3, 3},
      {false, "127.0.0.1:9000", -1, 0},
      {false, "", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.server) + " " + std::to_string(c.speed));
    desktop::Options o;
    o.headless = c.headless;
    o.contentDir = (dir / "pack").string();
    o.saveDir = (dir / "save").string();
    o.server = c.server;
    o.speed = c.speed;
    desktop::RunPlan plan;
    std::string error;
    ASSERT_TRUE(desktop::MakeRunPlan(o, true, &plan, &error)) << error;
    EXPECT_EQ(plan.speed, c.pace);
  }
}

TEST_F(ArenaPacePlan, TheArenaEntryPlaysNoDemoScript) {
  desktop::Options o;
  o.headless = true;
  o.arena = true;
  o.server = "127.0.0.1:9000";
  o.contentDir = (dir / "pack").string();
  o.saveDir = (dir / "save").string();
  desktop::RunPlan plan;
  std::string error;
  ASSERT_TRUE(desktop::MakeRunPlan(o, false, &plan, &error)) << error;
  EXPECT_TRUE(plan.script.empty());
}

TEST(ArenaPacePacer, TenTimesTheGamesRateTakesATenthOfTheTime) {
  // 600 frames a second from a counter of a million ticks: 6000 frames are due after 10 s.
  desktop::FramePacer pacer(1000000, 600);
  pacer.Start(5);
  // 6000 frames at 600 a second take 10 s, which is 10000000 ticks, counted from the start value
  // of 5.
  EXPECT_EQ(pacer.DueTime(6000), 5u + 10000000u);
  // 1000000 / 600 is 1666.67, and the wait is cut to whole ticks.
  EXPECT_EQ(pacer.FrameDone(5), 1666u) << "a frame is due every 1/600 s";
}

}  // namespace
