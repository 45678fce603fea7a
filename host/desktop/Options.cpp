// Command-line parsing for the desktop program: every option is listed in UsageText().
#include "host/desktop/Options.h"

#include "battle/CGameBattleDevStart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

bool ParseLong(const std::string& text, long min, long max, long* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  *out = value;
  return true;
}

bool ParseWindow(const std::string& text, int* w, int* h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long lw = 0, lh = 0;
  if (!ParseLong(text.substr(0, x), 64, 16384, &lw) || !ParseLong(text.substr(x + 1), 64, 16384, &lh))
    return false;
  *w = static_cast<int>(lw);
  *h = static_cast<int>(lh);
  return true;
}

bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
  for (const char* c : choices)
    if (value == c) return true;
  return false;
}

}  // namespace

const char* UsageText() {
  return "usage: emberveil [options]\n"
         "  --headless              run without a window (offscreen drawing, as fast as possible)\n"
         "  --frames N              stop after N frames\n"
         "  --out DIR               where screenshots go\n"
         "  --screenshot-every K    write a PNG of the 800x480 picture every K frames\n"
         "  --lang ko|en            language (default: from the environment)\n"
         "  --content DIR           the content pack (default: build/content)\n"
         "  --save-dir DIR          the writable folder (default: $XDG_DATA_HOME/emberveil)\n"
         "  --input FILE            replay touches: lines 'FRAME down|move|up ID X Y', # comments\n"
         "  --record FILE           write the touches of a windowed game in the same format\n"
         "  --seed N                seed the C library's random generator\n"
         "  --window WxH            window size (default 800x480)\n"
         "  --battle T:D:S          start a dungeon battle (type 0 technical, 1 raid, 2 event)\n"
         "  --story WORLD           start on the field of a story world (0 the prologue, 1..4 the chapters)\n"
         "  --lobby                 enter the lobby once the title has built the game's data\n"
         "  --open-links            let the host open web pages with xdg-open\n"
         "  --ready 1|2|none        the host's game-services answer (2: ready without login)\n"
         "  --video end|skip|fail   how rewarded videos end\n"
         "  --cloud ok|fail|offline how the saved-games service answers\n"
         "  --no-banner             full-screen adverts never load\n"
         "  --help                  this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = "option " + a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o->headless = true;
    } else if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--open-links") {
      o->openLinks = true;
    } else if (a == "--no-banner") {
      o->bannerLoads = false;
    } else if (a == "--frames") {
      if (!value(&v)) return false;
      if (!ParseLong(v, 0, 100000000, &o->frames)) return *error = "bad frame count: " + v, false;
    } else if (a == "--screenshot-every") {
      if (!value(&v)) return false;
      if (!ParseLong(v, 1, 100000000, &o->screenshotEvery))
        return *error = "bad screenshot interval: " + v, false;
    } else if (a == "--seed") {
      if (!value(&v)) return false;
      if (!ParseLong(v, -2147483648L, 2147483647L, &o->seed)) return *error = "bad seed: " + v, false;
      o->seedSet = true;
    } else if (a == "--lang") {
      if (!value(&o->lang)) return false;
      if (!OneOf(o->lang, {"ko", "en"})) return *error = "bad language (ko or en): " + o->lang, false;
    } else if (a == "--window") {
      if (!value(&v)) return false;
      if (!ParseWindow(v, &o->windowWidth, &o->windowHeight))
        return *error = "bad window size (WxH): " + v, false;
    } else if (a == "--ready") {
      if (!value(&o->ready)) return false;
      if (!OneOf(o->ready, {"1", "2", "none"}))
        return *error = "bad --ready (1, 2 or none): " + o->ready, false;
    } else if (a == "--video") {
      if (!value(&o->video)) return false;
      if (!OneOf(o->video, {"end", "skip", "fail"}))
        return *error = "bad --video (end, skip or fail): " + o->video, false;
    } else if (a == "--cloud") {
      if (!value(&o->cloud)) return false;
      if (!OneOf(o->cloud, {"ok", "fail", "offline"}))
        return *error = "bad --cloud (ok, fail or offline): " + o->cloud, false;
    } else if (a == "--out") {
      if (!value(&o->outDir)) return false;
    } else if (a == "--content") {
      if (!value(&o->contentDir)) return false;
    } else if (a == "--save-dir") {
      if (!value(&o->saveDir)) return false;
    } else if (a == "--input") {
      if (!value(&o->inputFile)) return false;
    } else if (a == "--record") {
      if (!value(&o->recordFile)) return false;
    } else if (a == "--battle") {
      if (!value(&o->battle)) return false;
      int type = 0, dungeon = 0, stage = 0;
      if (!ParseBattleStart(o->battle.c_str(), &type, &dungeon, &stage) || type > 2)
        return *error = "bad --battle (TYPE:DUNGEON:STAGE, type 0 technical, 1 raid, 2 event): " + o->battle,
               false;
    } else if (a == "--story") {
      std::string world;
      if (!value(&world)) return false;
      char* end = nullptr;
      const long n = std::strtol(world.c_str(), &end, 10);
      if (world.empty() || *end != '\0' || n < 0 || n > 200)
        return *error = "bad --story (a world number: 0 the prologue, 1..4 the chapters, 100, 101): " + world,
               false;
      o->story = static_cast<int>(n);
    } else if (a == "--lobby") {
      o->lobby = true;
    } else {
      *error = "unknown option: " + a + " (see --help)";
      return false;
    }
  }
  return true;
}

std::string LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return std::strncmp(v, "ko", 2) == 0 ? "ko" : "en";
  }
  return "en";
}

}  // namespace desktop
