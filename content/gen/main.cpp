// evcontent: turns the content description (JSON under content/) into the game's content pack.
// Usage: evcontent --in <content dir> --out <pack dir> [--fonts <ttf dir>] [--jobs N]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/gen/Art.h"
#include "content/gen/GenDungeons.h"
#include "content/gen/GenItems.h"
#include "content/gen/GenRunes.h"
#include "content/gen/GenUnits.h"
#include "content/gen/Json.h"
#include "content/gen/Output.h"
#include "content/gen/Sheets.h"
#include "content/gen/Sounds.h"
#include "content/gen/Texts.h"

namespace {

constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/nanum";

struct Options {
  std::string in, out, fonts = kDefaultFontDir;
  int jobs = 0;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--in" && hasValue)
      o->in = argv[++i];
    else if (a == "--out" && hasValue)
      o->out = argv[++i];
    else if (a == "--fonts" && hasValue)
      o->fonts = argv[++i];
    else if (a == "--jobs" && hasValue)
      o->jobs = std::atoi(argv[++i]);
    else
      return false;
  }
  return !o->in.empty() && !o->out.empty();
}

// Runs the tasks on a few threads; the first error wins and stops the remaining tasks.
bool RunTasks(std::vector<std::function<bool(std::string*)>>& tasks, int jobs, std::string* error) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  auto worker = [&] {
    for (size_t i; !failed && (i = next++) < tasks.size();) {
      std::string message;
      bool done = false;
      // jsoncpp reports a value of the wrong type by throwing; it becomes this task's error.
      try {
        done = tasks[i](&message);
      } catch (const std::exception& e) {
        message = std::string("description error: ") + e.what();
      }
      if (!done) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!failed.exchange(true)) *error = message;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  return !failed;
}

}  // namespace

namespace {

int Generate(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  try {
    return Generate(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "evcontent: description error: %s\n", e.what());
    return 1;
  }
}

namespace {

int Generate(int argc, char** argv) {
  Options opt;
  if (!ParseOptions(argc, argv, &opt)) {
    std::fprintf(stderr, "usage: evcontent --in <content dir> --out <pack dir> [--fonts <dir>] [--jobs N]\n");
    return 2;
  }
  using namespace content;
  std::string error;
  auto fail = [&error] {
    std::fprintf(stderr, "evcontent: %s\n", error.c_str());
    TextRaster::Shutdown();
    return 1;
  };

  Json::Value paletteRoot, textRoot, listRoot, fontRoot, soundRoot;
  Palette palette;
  std::vector<SheetSpec> sheets;
  if (!ReadJsonFile(opt.in + "/palette.json", &paletteRoot, &error) || !palette.Load(paletteRoot, &error) ||
      !ReadJsonFile(opt.in + "/text/texts.json", &textRoot, &error) ||
      !ReadJsonFile(opt.in + "/lists.json", &listRoot, &error) ||
      !ReadJsonFile(opt.in + "/fonts.json", &fontRoot, &error) ||
      !ReadJsonFile(opt.in + "/sounds.json", &soundRoot, &error) || !CheckSounds(soundRoot, &error) ||
      !LoadSheetSpecs(opt.in + "/sheets", &sheets, &error))
    return fail();
  if (!TextRaster::Init(opt.fonts)) {
    error = "cannot start the text rasteriser";
    return fail();
  }

  ArtRegistry& art = ArtRegistry::Get();
  RegisterBasicArt(art);
  RegisterDigitArt(art);
  RegisterPictureArt(art);
  RegisterBattleArt(art);
  RegisterItemArt(art);
  RegisterLobbyArt(art);

  Output out(opt.out);
  if (!BuildLanguageFiles(textRoot, out, &error) || !BuildListFiles(listRoot, out, &error) ||
      !BuildFontFiles(fontRoot, opt.fonts, out, &error) || !BuildDungeonContent(opt.in, out, &error) ||
      !BuildItemContent(opt.in, palette, out, &error) || !BuildUnitContent(opt.in, palette, out, &error) ||
      !BuildRuneContent(opt.in, palette, out, &error))
    return fail();

  // Sounds first: they are the longest single tasks, so they start before the many small sheets.
  std::vector<std::function<bool(std::string*)>> tasks;
  for (Json::ArrayIndex i = 0; i < soundRoot["sounds"].size(); ++i)
    tasks.push_back([&, i](std::string* e) { return BuildSound(soundRoot, static_cast<int>(i), out, e); });
  for (const SheetSpec& sheet : sheets)
    tasks.push_back([&, s = &sheet](std::string* e) { return BuildSheet(*s, palette, out, e); });
  int jobs =
      opt.jobs > 0 ? opt.jobs : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  if (!RunTasks(tasks, jobs, &error)) return fail();
  if (!out.Finish()) {
    error = "cannot update the list of produced files";
    return fail();
  }
  std::printf("evcontent: %zu sheets, %u sounds; %d files written, %d unchanged\n", sheets.size(),
              soundRoot["sounds"].size(), out.GetWritten(), out.GetUnchanged());
  TextRaster::Shutdown();
  return 0;
}

}  // namespace
