// A run's plan as the program makes it before anything starts: every bad input is one line and
// no plan, a script ends its run, and a headless clock starts where the options say.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/desktop/FramePacer.h"
#include "host/desktop/Options.h"
#include "host/desktop/RunPlan.h"

namespace {

namespace fs = std::filesystem;

class RunPlanTest : public ::testing::Test {
 public:
  // Public because the change functions below reach it through a reference to this base class,
  // where a protected member would not be accessible.
  std::string P(const std::string& name) const { return (dir / name).string(); }

 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests in one process share the name, which works because TearDown removes the folder.
    dir = fs::temp_directory_path() / ("ev_runplan_" + std::to_string(getpid()));
    fs::create_directories(dir / "pack" / "fonts");
    // These two files are enough for the folder to pass as a content pack. They hold a single
    // letter, so the check cannot depend on real contents; adir below stays empty and is refused.
    Write("pack/title.png", "x");
    Write("pack/iteminfo.dat", "x");
    Write("one.rep", "# a tap\n10 down 0 100 100\n12 up 0 100 100\n");
    Write("empty.rep", "");
    Write("comments.rep", "# nothing\n\n   # at all\n");
    Write("bad.rep", "10 jump 0 1 1\n");
    Write("afile", "x");
    fs::create_directories(dir / "adir");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The stream is a temporary, so the file is written out and closed by the end of the statement.
  // It does not create folders, so the parent must exist first.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // Options that make a valid plan; a test then changes just what it is about, so a refusal comes
  // from that change.
  desktop::Options Base() const {
    desktop::Options o;
    o.headless = true;
    o.contentDir = P("pack");
    o.saveDir = P("save");
    return o;
  }

  fs::path dir;
};

TEST_F(RunPlanTest, EachBadInputIsOneLineAndNoRun) {
  struct Case {
    const char* what;
    // A plain function pointer takes lambdas without captures, which is why the fixture is passed
    // in as an argument.
    void (*change)(desktop::Options&, const RunPlanTest&);
    const char* says;
  };
  const Case cases[] = {
      {"input is a folder", [](desktop::Options& o, const RunPlanTest& t) { o.inputFile = t.P("adir"); },
       "is a folder"},
      {"input missing", [](desktop::Options& o, const RunPlanTest& t) { o.inputFile = t.P("none.rep"); },
       "cannot read"},
      {"input empty", [](desktop::Options& o, const RunPlanTest& t) { o.inputFile = t.P("empty.rep"); },
       "holds no touch events"},
      {"input only comments",
       [](desktop::Options& o, const RunPlanTest& t) { o.inputFile = t.P("comments.rep"); },
       "holds no touch events"},
      {"input bad line", [](desktop::Options& o, const RunPlanTest& t) { o.inputFile = t.P("bad.rep"); },
       "line 1"},
      {"content missing", [](desktop::Options& o, const RunPlanTest& t) { o.contentDir = t.P("nothing"); },
       "does not exist"},
      {"content not a pack", [](desktop::Options& o, const RunPlanTest& t) { o.contentDir = t.P("adir"); },
       "is not a content pack"},
      {"out under a file",
       [](desktop::Options& o, const RunPlanTest& t) {
         // Base asks for no screenshots, so the interval is set along with the folder to make the
         // output folder matter.
         o.screenshotEvery = 10;
         o.outDir = t.P("afile") + "/shots";
       },
       "cannot write screenshots"},
      {"out is a file",
       [](desktop::Options& o, const RunPlanTest& t) {
         o.screenshotEvery = 10;
         o.outDir = t.P("afile");
       },
       "cannot write screenshots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktop::Options o = Base();
    c.change(o, *this);
    desktop::RunPlan plan;
    std::string error;
    EXPECT_FALSE(desktop::MakeRunPlan(o, false, &plan, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST_F(RunPlanTest, AScriptEndsAHeadlessRunShortlyAfterItsLastEvent) {
  struct Case {
    bool headless;
    long frames;
    long limit;
  };
  // The last event of one.rep is on frame 12, so a headless run without a frame count gets 12 plus
  // the extra frames. A given count of 50 is used as it stands, and a windowed run keeps -1, no
  // limit.
  for (const Case& c :
       {Case{true, -1, 12 + desktop::kFramesAfterScript}, Case{true, 50, 50}, Case{false, -1, -1}}) {
    desktop::Options o = Base();
    o.headless = c.headless;
    o.frames = c.frames;
    o.inputFile = P("one.rep");
    desktop::RunPlan plan;
    std::string error;
    ASSERT_TRUE(desktop::MakeRunPlan(o, true, &plan, &error)) << error;
    EXPECT_EQ(plan.frameLimit, c.limit) << c.headless << " " << c.frames;
    EXPECT_EQ(plan.script.size(), 2u);
  }
}

TEST_F(RunPlanTest, TheHeadlessClockStartsAtAFixedUtcTimeUnlessTold) {
  struct Case {
    const char* clock;
    long long seconds;  // -1: the wall clock
    bool utc;
  };
  // A date alone means midnight, and the closing Z may be left out. 2024-02-29 is accepted as a
  // leap day.
  const Case cases[] = {
      {"", desktop::kFixedClockStartSeconds, true},
      {"2030-02-28", 1898467200, true},
      {"2024-02-29T23:59:59Z", 1709251199, true},
      {"1970-01-01T00:00:00", 0, true},
      {"now", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    desktop::Options o = Base();
    o.clock = c.clock;
    desktop::RunPlan plan;
    std::string error;
    ASSERT_TRUE(desktop::MakeRunPlan(o, false, &plan, &error)) << error;
    EXPECT_EQ(plan.clockUtc, c.utc);
    // Seconds become microseconds, so 1709251199 turns into 1709251199000000. The wall clock has
    // no fixed value to compare with, so it need only be later than the fixed start.
    if (c.seconds >= 0)
      EXPECT_EQ(plan.clockStartMicros, c.seconds * 1000000);
    else
      EXPECT_GT(plan.clockStartMicros, desktop::kFixedClockStartSeconds * 1000000LL);
  }
  // In turn: month 13, a leap day in a common year, hour 24, missing zeros, a space in place of
  // the T, and a word.
  for (const char* bad :
       {"2026-13-01", "2025-02-29", "2026-01-01T24:00:00", "2026-1-1", "2026-01-01 10:00", "yesterday"}) {
    desktop::Options o;
    std::string error;
    EXPECT_FALSE(desktop::ParseOptions({"--clock", bad}, &o, &error)) << bad;
  }
}

TEST(FramePacer, SixtyFramesTakeExactlyOneSecondWithoutDrift) {
  for (uint64_t rate : {1000000ull, 1000000000ull, 24000000ull}) {
    desktop::FramePacer pacer(rate, 60);
    pacer.Start(5);
    // At 1000000 ticks a second a frame lasts 16666.67 ticks. Adding a rounded 16666 sixty times
    // would give 999960, 40 ticks short, so due times must not build up from a rounded step.
    EXPECT_EQ(pacer.DueTime(60), 5 + rate) << rate;
    EXPECT_EQ(pacer.DueTime(3600 * 60), 5 + 3600 * rate) << rate;
    // Frames that finish at once wait for their due times, one sixtieth apart on average.
    uint64_t now = 5, waited = 0;
    for (int frame = 1; frame <= 600; ++frame) {
      // FrameDone returns how long to wait, and the caller moves the time on by that much. Six
      // hundred frames therefore end exactly ten seconds after the start at 5.
      const uint64_t wait = pacer.FrameDone(now);
      waited += wait;
      now += wait;
    }
    EXPECT_EQ(now, 5 + 10 * rate) << rate;
    EXPECT_EQ(waited, 10 * rate) << rate;
  }
}

TEST(FramePacer, AStallStartsThePaceAgainInsteadOfRacing) {
  desktop::FramePacer pacer(1000000, 60);
  pacer.Start(0);
  // The first frame was due at 16666, so this one is far beyond the tenth of a second that is
  // caught up. The pace restarts at 500000 and the next frame is due at 516666.
  EXPECT_EQ(pacer.FrameDone(500000), 0u);  // half a second late
  // The next frame is due a sixtieth after the stall, not at once.
  EXPECT_EQ(pacer.FrameDone(500000), 16666u);
  // A little late (under a tenth of a second) is caught up.
  desktop::FramePacer near(1000000, 60);
  near.Start(0);
  EXPECT_EQ(near.FrameDone(20000), 0u);
  // The first frame, due at 16666, was 3334 ticks late, so the original pace holds. The second
  // stays due at 33333, which leaves 13333 to wait.
  EXPECT_EQ(near.FrameDone(20000), 13333u);
}

}  // namespace
