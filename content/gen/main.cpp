// evcontent: turns the content description (JSON under content/) into the game's content pack.
// Usage: evcontent --in <content dir> --out <pack dir> [--fonts <ttf dir>] [--jobs N] [--force]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "content/gen/Art.h"
#include "content/gen/GenDungeons.h"
#include "content/gen/GenItems.h"
#include "content/gen/GenMaps.h"
#include "content/gen/GenRunes.h"
#include "content/gen/GenScripts.h"
#include "content/gen/GenUnits.h"
#include "content/gen/InputHash.h"
#include "content/gen/Jobs.h"
#include "content/gen/Json.h"
#include "content/gen/Output.h"
#include "content/gen/Sheets.h"
#include "content/gen/Sounds.h"
#include "content/gen/Texts.h"

namespace {

// Drives one run from the command line to the exit code: 0 for a built or current pack, 1 for an
// error, 2 for bad usage. Generate locks the output, compares the input hash, then loads the
// descriptions, starts the text rasteriser and registers the art. Data files are built one after
// another, and sounds and sheets follow as tasks through RunTasks. The stored hash is dropped
// before the first content file is written and the new one is handed to Finish only after the last
// task succeeded.
constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/nanum";
constexpr const char* kUsage =
    "usage: evcontent --in <content dir> --out <pack dir> [--fonts <dir>] [--jobs N] [--force]\n";

// `in` and `out` have no default and must be given. A `jobs` of 0 means that no number was given
// or that atoi found none, and it goes to SetJobCount as it is.
struct Options {
  std::string in, out, fonts = kDefaultFontDir;
  int jobs = 0;
  bool force = false;  // build even when the inputs match the finished pack's
};

// An option with a value consumes the next argument by advancing i. When it stands last, hasValue
// is false and it falls through to the final else, so "--in" alone is a usage error. A repeated
// option keeps its last value.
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
    else if (a == "--force")
      o->force = true;
    else
      return false;
  }
  return !o->in.empty() && !o->out.empty();
}

// A builder of data files runs when the description has its main file; a description without it
// (a small one for a check) simply has no such content. Its other files are then required.
bool Described(const std::string& in, const char* mainFile) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(in) / mainFile, ec);
}

int Generate(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  // The JSON accessors throw when a value has the wrong type; catching here turns that into a
  // message and exit code 1.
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
    std::fputs(kUsage, stderr);
    return 2;
  }
  using namespace content;
  std::string error;
  // `error` is captured by reference, so the message printed is the one present when fail() is
  // called. Failures ahead of TextRaster::Init also come through here, so Shutdown can run without
  // a preceding Init.
  auto fail = [&error] {
    std::fprintf(stderr, "evcontent: %s\n", error.c_str());
    TextRaster::Shutdown();
    return 1;
  };

  SetJobCount(opt.jobs);
  Output out(opt.out);
  std::string inputHash;
  // The lock comes first, so the hash comparison and the writes below happen while it is held. The
  // font folder goes into the hash call along with the input folder.
  if (!out.Lock(&error) || !HashInputs(opt.in, opt.fonts, &inputHash, &error)) return fail();
  if (!opt.force && out.IsCurrent(inputHash)) {
    std::printf("evcontent: the pack is up to date; nothing written\n");
    return 0;
  }
  // This must precede the writes. If a build stopped halfway with the old hash still stored, going
  // back to the old inputs would make a mixed pack look current.
  if (!out.ForgetInputHash()) {
    error = "cannot update the pack's input hash";
    return fail();
  }

  Json::Value paletteRoot, textRoot, listRoot, fontRoot, soundRoot;
  Palette palette;
  std::vector<SheetSpec> sheets;
  // The chain stops at the first failure, whose message is then in `error`. These inputs are read
  // and checked before any content file is written.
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

  // Registration is finished on this thread before the first builder or task starts.
  ArtRegistry& art = ArtRegistry::Get();
  RegisterBasicArt(art);
  RegisterDigitArt(art);
  RegisterPictureArt(art);
  RegisterBattleArt(art);
  RegisterItemArt(art);
  RegisterLobbyArt(art);
  RegisterArenaArt(art);
  RegisterPromoArt(art);
  RegisterShopArt(art);
  RegisterCloudArt(art);
  RegisterPanelArt(art);

  // Described() guards the optional builders: without its main file a builder is skipped and the
  // chain goes on, while a builder that runs and fails ends it.
  if (!BuildLanguageFiles(textRoot, out, &error) || !BuildListFiles(listRoot, out, &error) ||
      !BuildFontFiles(fontRoot, opt.fonts, out, &error) ||
      (Described(opt.in, "dungeons.json") && !BuildDungeonContent(opt.in, out, &error)) ||
      (Described(opt.in, "items.json") && !BuildItemContent(opt.in, palette, out, &error)) ||
      (Described(opt.in, "units_art.json") && !BuildUnitContent(opt.in, palette, out, &error)) ||
      (Described(opt.in, "runes.json") && !BuildRuneContent(opt.in, palette, out, &error)) ||
      (Described(opt.in, "maps.json") && !BuildMapContent(opt.in, palette, out, &error)) ||
      (Described(opt.in, "scripts.json") && !BuildScriptContent(opt.in, out, &error)))
    return fail();

  // Sounds first: they are the longest single tasks, so they start before the many small sheets.
  std::vector<Task> tasks;
  // i is captured by value because the loop variable changes; the other captures are references to
  // locals that outlive RunTasks.
  for (Json::ArrayIndex i = 0; i < soundRoot["sounds"].size(); ++i)
    tasks.push_back([&, i](std::string* e) { return BuildSound(soundRoot, static_cast<int>(i), out, e); });
  // s points into `sheets`, so that vector must not grow or shrink until RunTasks has returned.
  for (const SheetSpec& sheet : sheets)
    tasks.push_back([&, s = &sheet](std::string* e) { return BuildSheet(*s, palette, out, e); });
  if (!RunTasks(tasks, &error)) return fail();
  if (!out.Finish(inputHash)) {
    error = "cannot update the list of produced files";
    return fail();
  }
  const int threads = JobCount();
  std::printf("evcontent: %zu sheets, %u sounds; %d files written, %d unchanged; %d thread%s\n",
              sheets.size(), soundRoot["sounds"].size(), out.GetWritten(), out.GetUnchanged(), threads,
              threads == 1 ? "" : "s");
  TextRaster::Shutdown();
  return 0;
}

}  // namespace
