// The generator itself: a fresh run gives exactly the bytes of the pack the build made, and a run
// over an up-to-date pack writes nothing.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests run in the build folder, whose CMake cache names the source folder.
const fs::path kGenerator = "content/evcontent";

fs::path DescriptionDir() {
  std::ifstream cache("CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.rfind(key, 0) == 0) return fs::path(line.substr(key.size())) / "content";
  return {};
}

struct GeneratorRun {
  int status = -1;
  std::string output;
};

GeneratorRun RunGenerator(const fs::path& in, const fs::path& out) {
  std::string command =
      "\"" + kGenerator.string() + "\" --in \"" + in.string() + "\" --out \"" + out.string() + "\" 2>&1";
  GeneratorRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 256> buf;
  while (fgets(buf.data(), buf.size(), pipe)) run.output += buf.data();
  run.status = pclose(pipe);
  return run;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A quick description: the real one's top-level files (palette, fonts, the data of the other
// builders) with one text, no sounds and a single sheet of one frame.
void WriteTinyDescription(const fs::path& dir) {
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(DescriptionDir()))
    if (entry.path().extension() == ".json")
      fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
  WriteFile(dir / "sounds.json", R"({ "sounds": [] })");
  WriteFile(dir / "text/texts.json", R"({ "texts": [ { "id": 1, "use": "test", "ko": "가", "en": "a" } ] })");
  WriteFile(dir / "sheets/one.json", R"({ "sheets": [ { "name": "one", "count": 1, "frames": [
      { "at": 0, "kind": "icon", "icon": "star", "size": [8, 8], "color": "#ffcc00", "purpose": "test" } ] } ] })");
}

std::map<std::string, std::vector<char>> ReadTree(const fs::path& root) {
  std::map<std::string, std::vector<char>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Dot files are the build's bookkeeping (the stamp, the list of produced files).
    if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), root).string()] =
        std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kGenerator))
      GTEST_SKIP() << "no generator at " << kGenerator << " (run from the build folder)";
    const char* pack = std::getenv("EV_CONTENT_DIR");
    ASSERT_NE(pack, nullptr);
    m_pack = pack;
    m_out = fs::temp_directory_path() / ("evcontent-check-" + std::to_string(getpid()));
    fs::remove_all(m_out);
  }
  void TearDown() override { fs::remove_all(m_out); }

  fs::path m_pack, m_out;
};

TEST_F(GeneratorTest, GivesTheSameBytesEveryRunAndRewritesNothingUnchanged) {
  GeneratorRun first = RunGenerator(DescriptionDir(), m_out);
  ASSERT_EQ(first.status, 0) << first.output;
  std::map<std::string, std::vector<char>> fresh = ReadTree(m_out);
  std::map<std::string, std::vector<char>> built = ReadTree(m_pack);
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(fresh.size(), built.size());
  for (const auto& [name, bytes] : fresh) {
    auto it = built.find(name);
    ASSERT_NE(it, built.end()) << name << " is not in the built pack";
    EXPECT_TRUE(it->second == bytes) << name << " differs from the built pack";
  }

  std::map<std::string, fs::file_time_type> stamps;
  for (const auto& entry : fs::recursive_directory_iterator(m_out))
    if (entry.is_regular_file()) stamps[entry.path().string()] = entry.last_write_time();
  GeneratorRun second = RunGenerator(DescriptionDir(), m_out);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find(" 0 files written"), std::string::npos) << second.output;
  for (const auto& [path, stamp] : stamps) EXPECT_EQ(fs::last_write_time(path), stamp) << path;
}

TEST_F(GeneratorTest, RemovesWhatItNoLongerProducesAndNothingElse) {
  fs::path in = m_out / "description", out = m_out / "pack";
  WriteTinyDescription(in);
  ASSERT_EQ(RunGenerator(in, out).status, 0);
  ASSERT_TRUE(fs::exists(out / "one.png"));
  // A file of an earlier run that the description dropped goes; a stranger's file stays.
  fs::path dropped = out / "old/dropped.png", stranger = out / "notes.txt";
  WriteFile(dropped, "x");
  WriteFile(stranger, "x");
  std::ofstream(out / ".produced", std::ios::app) << "old/dropped.png\n";
  GeneratorRun run = RunGenerator(in, out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(dropped));
  EXPECT_TRUE(fs::exists(stranger));
  EXPECT_TRUE(fs::exists(out / "one.png"));
}

TEST_F(GeneratorTest, StopsOnADescriptionError) {
  fs::path in = m_out / "description", out = m_out / "pack";
  WriteTinyDescription(in);
  struct Case {
    const char* what;
    fs::path file;
    const char* text;
  } cases[] = {
      {"a gap in the text ids", "text/texts.json",
       R"({ "texts": [ { "id": 2, "use": "test", "ko": "가", "en": "a" } ] })"},
      {"a directive in a text", "text/texts.json",
       R"({ "texts": [ { "id": 1, "use": "test", "ko": "가 %s", "en": "a" } ] })"},
      {"a frame without a purpose", "sheets/one.json",
       R"({ "sheets": [ { "name": "one", "count": 1, "frames": [ { "at": 0, "kind": "icon", "size": [8, 8] } ] } ] })"},
      {"two-language words on a sheet without a twin", "sheets/one.json",
       R"({ "sheets": [ { "name": "one", "count": 1, "frames": [ { "at": 0, "kind": "label", "size": [8, 8],
           "text": { "ko": "가", "en": "a" }, "purpose": "test" } ] } ] })"},
      {"a value of the wrong type", "sheets/one.json",
       R"({ "sheets": [ { "name": "one", "count": "one" } ] })"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTinyDescription(in);
    WriteFile(in / c.file, c.text);
    GeneratorRun run = RunGenerator(in, out);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("evcontent:"), std::string::npos);
  }
}

}  // namespace
