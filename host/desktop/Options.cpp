// Command-line parsing for the desktop program: every option is listed in UsageText().
#include "host/desktop/Options.h"

#include "battle/CGameBattleDevStart.h"
#include "host/desktop/GameServerLink.h"
#include "host/desktop/HostCloudStoreQueue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// The fastest headless pace --speed takes.
constexpr double kSpeedMax = 1000;

// Takes a whole decimal number from min to max, both included, and leaves *out alone on failure.
// Empty text needs its own test, since strtol would return 0 with end on the terminating zero,
// just as for a good number.
bool ParseLong(const std::string& text, long min, long max, long* out) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for this one.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  *out = value;
  return true;
}

// Splits at the first 'x': "800x480" gives 800 and 480. A second 'x' stays in the height part and
// fails as trailing text, and "800x" fails on the empty height. Both sides must lie from 64 to
// 16384, and nothing is stored unless both do.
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

// The comparison is exact, so "KO" is not accepted for "ko".
bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
  for (const char* c : choices)
    if (value == c) return true;
  return false;
}

}  // namespace

// The adjacent literals join into one constant string, so the caller has nothing to free. The text
// is kept by hand: a new option, default or limit in ParseOptions has to be entered here too.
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
         "  --cloud-dir DIR         the folder standing in for the saved-games service\n"
         "                          (default: the save folder's \"cloud\")\n"
         "  --cloud-fail LIST       fail single cloud requests: save:NAME[:N] or load:NAME[:N], comma\n"
         "                          separated (the N-th request of that kind for NAME, default 1)\n"
         "  --cloud-delay FRAMES    frames until the service answers a request (default 3)\n"
         "  --no-banner             full-screen adverts never load\n"
         "  --clock DATE|now        headless clock start, UTC (default 2026-01-05T10:00:00)\n"
         "  --check-save DIR        read every save file in DIR, print ok, missing or bad for each;\n"
         "                          exits 1 when any is bad\n"
         "  --server HOST:PORT|local  the game server (default: in-process in a window, none headless)\n"
         "  --offline               no game server and no HTTP service: nothing is sent\n"
         "  --service URL           the HTTP service (default: beside --server HOST:PORT at PORT + 1,\n"
         "                          else one started in-process)\n"
         "  --config-dir DIR        the profile and service key folder (default: "
         "$XDG_CONFIG_HOME/emberveil)\n"
         "  --arena                 enter the arena's matching once the title has built the game's data\n"
         "  --speed X               headless pace: X times 60 frames per wall-clock second, 0 unpaced\n"
         "                          (default: 10 with a game server, else 0)\n"
         "  --autoplay arena        the arena bot plays by touches (seeded by --seed)\n"
         "  --autoplay arena-lobby  the same, coming in through the title, the lobby and the arena screen\n"
         "  --help                  this text\n";
}

// Walks the arguments once, storing each option as it is met, then checks the combinations. A
// repeated option overwrites its earlier value. On failure *error holds the message, and *o may
// already carry the options read before the bad one.
bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    // This stays bound to the option's own entry when value() moves i on, so messages still name
    // the option.
    const std::string& a = args[i];
    // Takes the next argument as the value and advances i, so that the loop does not read it again
    // as an option. It is taken whatever it looks like: "--out --headless" sets the folder to
    // "--headless".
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
      // Parsing goes on after this, so a bad option later in the line still makes the call fail.
      o->help = true;
    } else if (a == "--open-links") {
      o->openLinks = true;
    } else if (a == "--no-banner") {
      o->bannerLoads = false;
    } else if (a == "--frames") {
      if (!value(&v)) return false;
      // The comma operator stores the message and then yields false as the return value; the other
      // branches use the same form.
      if (!ParseLong(v, 0, 100000000, &o->frames)) return *error = "bad frame count: " + v, false;
    } else if (a == "--screenshot-every") {
      if (!value(&v)) return false;
      // The interval starts at 1, while the frame count above may be 0.
      if (!ParseLong(v, 1, 100000000, &o->screenshotEvery))
        return *error = "bad screenshot interval: " + v, false;
    } else if (a == "--seed") {
      if (!value(&v)) return false;
      // The range is that of a signed 32-bit integer.
      if (!ParseLong(v, -2147483648L, 2147483647L, &o->seed)) return *error = "bad seed: " + v, false;
      // Tells a given seed of 0 from no seed at all.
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
    } else if (a == "--cloud-dir") {
      if (!value(&o->cloudDir)) return false;
    } else if (a == "--cloud-fail") {
      if (!value(&o->cloudFaults)) return false;
      std::vector<HostCloudStoreQueue::Fault> faults;
      // Parsed only to reject a bad list while the command line is read; the parsed faults are
      // dropped and the text is kept. HostServices parses the text in its settings again.
      if (!HostCloudStoreQueue::ParseFaults(o->cloudFaults, &faults, error)) return false;
    } else if (a == "--cloud-delay") {
      std::string frames;
      if (!value(&frames)) return false;
      // At least one frame, so an answer never falls due at once; 3600 frames are one minute at 60
      // a second.
      if (!ParseLong(frames, 1, 3600, &o->cloudAnswerFrames))
        return *error = "bad --cloud-delay: " + frames, false;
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
      // The type is limited here to the three kinds the message names, on top of what
      // ParseBattleStart accepts.
      if (!ParseBattleStart(o->battle.c_str(), &type, &dungeon, &stage) || type > 2)
        return *error = "bad --battle (TYPE:DUNGEON:STAGE, type 0 technical, 1 raid, 2 event): " + o->battle,
               false;
    } else if (a == "--story") {
      std::string world;
      if (!value(&world)) return false;
      char* end = nullptr;
      const long n = std::strtol(world.c_str(), &end, 10);
      // A number too large for long needs no errno test: strtol returns the largest long, which
      // fails the upper limit. Text after the number, as in "3x", is caught by *end.
      if (world.empty() || *end != '\0' || n < 0 || n > 200)
        return *error = "bad --story (a world number: 0 the prologue, 1..4 the chapters, 100, 101): " + world,
               false;
      o->story = static_cast<int>(n);
    } else if (a == "--autoplay") {
      if (!value(&o->autoplay)) return false;
      if (!OneOf(o->autoplay, {"arena", "arena-lobby"}))
        return *error = "bad --autoplay (arena, arena-lobby): " + o->autoplay, false;
    } else if (a == "--lobby") {
      o->lobby = true;
    } else if (a == "--clock") {
      if (!value(&o->clock)) return false;
      long long seconds = 0;
      // "now" is let through as a word. For a date the seconds are only a by-product of the check,
      // and the text itself is what is kept.
      if (o->clock != "now" && !ParseUtcDate(o->clock, &seconds))
        return *error = "bad --clock (now, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, UTC): " + o->clock, false;
    } else if (a == "--check-save") {
      if (!value(&o->checkSaveDir)) return false;
    } else if (a == "--server") {
      if (!value(&o->server)) return false;
      GameServerChoice choice;
      // The parsed choice is dropped; the option keeps the text as it was given.
      if (!ParseGameServer(o->server, &choice))
        return *error = "bad --server (HOST:PORT with a dotted IPv4 host, or local): " + o->server, false;
    } else if (a == "--offline") {
      o->offline = true;
    } else if (a == "--service") {
      if (!value(&o->service)) return false;
      // Only the start of the address is checked, in lower case; rfind with position 0 matches
      // nowhere but at the beginning.
      if (o->service.rfind("http://", 0) != 0 && o->service.rfind("https://", 0) != 0)
        return *error = "bad --service (an http:// or https:// address): " + o->service, false;
    } else if (a == "--config-dir") {
      if (!value(&o->configDir)) return false;
    } else if (a == "--arena") {
      o->arena = true;
    } else if (a == "--speed") {
      if (!value(&v)) return false;
      char* end = nullptr;
      const double x = std::strtod(v.c_str(), &end);
      // Written as a negated range so that "nan", which strtod accepts, is refused too: each
      // comparison with it is false. "inf" fails the upper limit.
      if (v.empty() || *end != '\0' || !(x >= 0 && x <= kSpeedMax))
        return *error = "bad --speed (0 unpaced, or a pace from 1/60 to 1000): " + v, false;
      // Zero stands for unpaced and is let through. Otherwise the pace must give at least one
      // frame a second: 0.01 makes 0.6 frames and is refused, 0.02 makes 1.2 and passes.
      if (x > 0 && x * 60 < 1) return *error = "bad --speed (below one frame a second): " + v, false;
      o->speed = x;
    } else {
      *error = "unknown option: " + a + " (see --help)";
      return false;
    }
  }
  // The combinations are tested after the loop, so the order of the options on the command line
  // does not matter.
  if (o->offline && !o->server.empty()) return *error = "--offline and --server exclude each other", false;
  if (o->arena && o->offline) return *error = "--arena needs a game server; --offline has none", false;
  // World 0 is the prologue, so a story counts as given from 0 up; a negative number means none
  // was chosen.
  if (o->arena && (!o->battle.empty() || o->story >= 0 || o->lobby))
    return *error = "--arena starts its own battle; it excludes --battle, --story and --lobby", false;
  // Only "arena-lobby" is restricted here, because it has to come in through the title; plain
  // "arena" may be combined with --arena.
  if (o->autoplay == "arena-lobby" &&
      (o->arena || o->offline || o->lobby || !o->battle.empty() || o->story >= 0))
    return *error =
               "--autoplay arena-lobby comes in through the title to a game server; it excludes --arena, "
               "--offline, --lobby, --battle and --story",
           false;
  return true;
}

// Turns a UTC date, with or without a time, into seconds since 1970-01-01T00:00:00. *seconds is
// written only on success. Without a time the result is midnight.
bool ParseUtcDate(const std::string& text, long long* seconds) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n stores how many characters were read and is not counted in the return value, hence 3
  // fields. Requiring 10 characters refuses short forms such as "2026-1-05", and it makes the
  // substr below valid.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10) return false;
  std::string rest = text.substr(10);
  if (!rest.empty()) {
    int more = 0;
    // The time part is "T10:00:00", nine characters; what is left after it may only be a single
    // "Z".
    if (std::sscanf(rest.c_str(), "T%2d:%2d:%2d%n", &hour, &minute, &second, &more) != 3 || more != 9)
      return false;
    rest = rest.substr(9);
    if (rest != "" && rest != "Z") return false;
  }
  // February has 29 here so that the table serves every year; the leap test below then refuses the
  // 29th in ordinary years. The month is tested before it is used as an index.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
      hour > 23 || minute > 59 || second > 59)
    return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  // Days from the civil date (the proleptic Gregorian calendar), without the C library's time zone.
  const int y = month <= 2 ? year - 1 : year;
  // Years are counted from March, which puts the leap day at the end, in eras of 400 years or
  // 146097 days. For 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080, so days is
  // 584388 + 135080 - 719468 = 0.
  const int era = y / 400;
  const int yoe = y - era * 400;
  // March becomes month 0 and February month 11; the formula gives the days before that month, so
  // 1 March is day 0 and 1 January day 306.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The widening to long long comes before the multiplication, and days carries it into the
  // seconds, which outgrow 32 bits for dates after January 2038.
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  *seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

// The first variable that is set and not empty decides alone, in the order POSIX gives them:
// LC_ALL=C with LANG=ko_KR.UTF-8 gives "en". Only the first two letters are compared, so region
// and encoding do not matter.
std::string LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return std::strncmp(v, "ko", 2) == 0 ? "ko" : "en";
  }
  return "en";
}

}  // namespace desktop
