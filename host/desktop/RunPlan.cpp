// Resolving and checking a run's inputs: the content pack, the touch script, the screenshot
// folder, the frame limit and the clock's start.
#include "host/desktop/RunPlan.h"

#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace desktop {

namespace {

// Resolves the command line's options into a RunPlan and refuses inputs that cannot serve.
// MakeRunPlan settles headless and demo first, because the script, frame limit, speed and
// screenshot defaults depend on them, and the frame limit also needs the loaded script. It returns
// at the first failure, leaving the plan partly filled. Checking the screenshot folder also
// creates it on disk.
constexpr long kDemoFrames = 8400;
constexpr long kDemoScreenshotEvery = 600;
// Files every content pack has; a folder without them is not one.
constexpr const char* kPackMarkers[] = {"title.png", "iteminfo.dat", "fonts"};

// An empty variable counts as unset. Without HOME the path is relative to the working directory.
std::string DefaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/emberveil";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/emberveil";
}

bool CheckContent(const std::string& dir, std::string* error) {
  std::error_code ec;
  // The error_code overload does not throw; a folder that cannot be examined is reported as
  // missing.
  if (!std::filesystem::is_directory(dir, ec)) {
    *error =
        "content folder " + dir + " does not exist (build it with make content, or name it with --content)";
    return false;
  }
  for (const char* marker : kPackMarkers) {
    if (!std::filesystem::exists(std::filesystem::path(dir) / marker, ec)) {
      *error = "content folder " + dir + " is not a content pack: it has no " + marker;
      return false;
    }
  }
  return true;
}

bool ReadScript(const std::string& path, std::vector<ReplayEvent>* script, std::string* error) {
  std::error_code ec;
  // Opening a folder for reading can succeed on Linux, so it is ruled out before the stream is
  // tried.
  if (std::filesystem::is_directory(path, ec)) {
    *error = "--input " + path + " is a folder, not a touch file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read --input " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read --input " + path;
    return false;
  }
  std::string why;
  if (!ParseReplay(text, script, &why)) {
    *error = path + ": " + why;
    return false;
  }
  // A file of comments alone parses without error and is refused here.
  if (script->empty()) {
    *error = "--input " + path + " holds no touch events";
    return false;
  }
  return true;
}

// Creates the folder and proves a file can be written in it.
bool CheckWritableDir(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The result of the creation is not looked at: what counts is that a folder is there now,
  // whether new or old.
  if (!std::filesystem::is_directory(dir, ec)) {
    *error = "cannot write screenshots to " + dir + ": it cannot be made a folder";
    return false;
  }
  // Opening a real file also catches a folder that exists but refuses writes. A file already under
  // this name is emptied and removed.
  const std::string probe = dir + "/.emberveil-write-check";
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (f == nullptr) {
    *error = "cannot write screenshots to " + dir + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(f);
  std::remove(probe.c_str());
  return true;
}

int64_t WallClockMicros() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  // The cast comes before the multiplication, so the product is computed in 64 bits.
  return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

}  // namespace

bool MakeRunPlan(const Options& options, bool hasDisplay, RunPlan* plan, std::string* error) {
  plan->headless = options.headless || !hasDisplay;
  plan->demo = plan->headless && options.inputFile.empty();

  plan->contentDir = options.contentDir;
  if (plan->contentDir.empty()) {
    const char* env = std::getenv("EV_CONTENT_DIR");
    plan->contentDir = env && *env ? env : "build/content";
  }
  if (!CheckContent(plan->contentDir, error)) return false;
  plan->saveDir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;

  if (!options.inputFile.empty()) {
    if (!ReadScript(options.inputFile, &plan->script, error)) return false;
  } else if (plan->demo && !options.lobby && options.story < 0 && !options.arena) {
    plan->script = options.battle.empty() ? DemoScript() : DemoBattleScript();
  }

  plan->frameLimit = options.frames;
  if (plan->frameLimit < 0 && plan->demo) plan->frameLimit = kDemoFrames;
  // With a last event at frame 500 the run ends at 620. A limit of 0 or more from --frames is
  // kept, and a window run stays at -1 even with a script.
  if (plan->frameLimit < 0 && plan->headless && !plan->script.empty())
    plan->frameLimit = plan->script.back().frame + kFramesAfterScript;

  const bool server = !options.offline && !options.server.empty();
  // An unset speed of -1 becomes 10 with a named server and 0 without one or with --offline; an
  // explicit 0 stays unpaced even with a server.
  if (plan->headless) plan->speed = options.speed >= 0 ? options.speed : server ? kServerHeadlessSpeed : 0;

  plan->screenshotEvery = options.screenshotEvery;
  if (plan->demo && plan->screenshotEvery == 0) plan->screenshotEvery = kDemoScreenshotEvery;
  plan->outDir = options.outDir;
  if (plan->screenshotEvery > 0 && plan->outDir.empty()) plan->outDir = "build/screenshots";
  // The folder is touched only when screenshots are due, so naming one without them creates
  // nothing.
  if (plan->screenshotEvery > 0 && !CheckWritableDir(plan->outDir, error)) return false;

  if (options.clock == "now") {
    plan->clockStartMicros = WallClockMicros();
    plan->clockUtc = false;
  } else {
    // An empty --clock skips the parse and keeps this fixed start.
    long long seconds = kFixedClockStartSeconds;
    if (!options.clock.empty() && !ParseUtcDate(options.clock, &seconds)) {
      *error = "bad --clock: " + options.clock;
      return false;
    }
    plan->clockStartMicros = static_cast<int64_t>(seconds) * 1000000;
    plan->clockUtc = true;
  }
  return true;
}

}  // namespace desktop
