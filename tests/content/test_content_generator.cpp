// The generator itself: a fresh run gives exactly the bytes of the pack the build made, a run over
// an up-to-date pack writes nothing, and the pack folder is never left looking finished when it
// is not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

GeneratorRun RunGenerator(const fs::path& in, const fs::path& out, const std::string& extra = "") {
  std::string command = "\"" + kGenerator.string() + "\" --in \"" + in.string() + "\" --out \"" +
                        out.string() + "\" " + extra + " 2>&1";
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

const char* const kOneText = R"({ "texts": [ { "id": 1, "use": "test", "ko": "가", "en": "a" } ] })";

// A quick description: one colour, one font file, one text, no sounds, no data builders and a
// single sheet of one frame: a handful of files.
void WriteTinyDescription(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteFile(dir / "palette.json", R"({ "colors": { "gold": "#f5c15a" } })");
  WriteFile(dir / "fonts.json",
            R"({ "fonts": [ { "path": "fonts/one.fnt", "face": "NanumGothicBold", "size": 32 } ] })");
  WriteFile(dir / "lists.json", R"({ "lists": [] })");
  WriteFile(dir / "sounds.json", R"({ "sounds": [] })");
  WriteFile(dir / "text/texts.json", kOneText);
  WriteFile(dir / "sheets/one.json", R"({ "sheets": [ { "name": "one", "count": 1, "frames": [
      { "at": 0, "kind": "icon", "icon": "star", "size": [8, 8], "color": "#ffcc00", "purpose": "test" } ] } ] })");
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, fs::file_time_type> WriteTimes(const fs::path& root) {
  std::map<std::string, fs::file_time_type> stamps;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) stamps[entry.path().string()] = entry.last_write_time();
  return stamps;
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

// The one run of the whole description in the suite (the sanitized build reads the default
// build's pack and has no generator of its own).
TEST_F(GeneratorTest, GivesTheSameBytesEveryRunAndStopsAtOnceWhenNothingChanged) {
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

  // The same inputs give the same fingerprint as the build's, so the build's pack is current.
  EXPECT_EQ(ReadText(m_out / ".inputs"), ReadText(m_pack / ".inputs"));

  std::map<std::string, fs::file_time_type> stamps = WriteTimes(m_out);
  GeneratorRun second = RunGenerator(DescriptionDir(), m_out);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("up to date"), std::string::npos) << second.output;
  for (const auto& [path, stamp] : stamps) EXPECT_EQ(fs::last_write_time(path), stamp) << path;
}

TEST_F(GeneratorTest, BuildsAgainOnlyWhatAChangedDescriptionChanges) {
  fs::path in = m_out / "description", out = m_out / "pack";
  WriteTinyDescription(in);
  GeneratorRun first = RunGenerator(in, out);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_LT(ReadTree(out).size(), 10u) << "the small description stays small";

  // A new comment changes the inputs but no output byte: everything is built, nothing rewritten.
  std::map<std::string, fs::file_time_type> stamps = WriteTimes(out);
  WriteFile(in / "lists.json", "// no lists\n{ \"lists\": [] }");
  GeneratorRun comment = RunGenerator(in, out);
  ASSERT_EQ(comment.status, 0) << comment.output;
  EXPECT_NE(comment.output.find(" 0 files written"), std::string::npos) << comment.output;
  for (const auto& [path, stamp] : stamps) {
    if (fs::path(path).filename().string()[0] == '.') continue;
    EXPECT_EQ(fs::last_write_time(path), stamp) << path;
  }

  // A changed text rewrites its two language files and nothing else.
  WriteFile(in / "text/texts.json", R"({ "texts": [ { "id": 1, "use": "test", "ko": "나", "en": "b" } ] })");
  GeneratorRun text = RunGenerator(in, out);
  ASSERT_EQ(text.status, 0) << text.output;
  EXPECT_NE(text.output.find(" 2 files written"), std::string::npos) << text.output;

  // A produced file that went missing is made again although the inputs match.
  fs::remove(out / "one.png");
  GeneratorRun missing = RunGenerator(in, out);
  ASSERT_EQ(missing.status, 0) << missing.output;
  EXPECT_TRUE(fs::exists(out / "one.png"));
}

// A run that stops halfway has already rewritten some files; the pack must not pass for the
// finished pack of the earlier inputs when they come back.
TEST_F(GeneratorTest, AFailedRunLeavesNoFinishedMark) {
  fs::path in = m_out / "description", out = m_out / "pack";
  WriteTinyDescription(in);
  ASSERT_EQ(RunGenerator(in, out).status, 0);
  const std::string before = ReadText(out / "text/kor.lan");

  // The texts are written before the sheets fail.
  WriteFile(in / "text/texts.json", R"({ "texts": [ { "id": 1, "use": "test", "ko": "나", "en": "b" } ] })");
  WriteFile(in / "sheets/one.json", R"({ "sheets": [ { "name": "one", "count": "one" } ] })");
  ASSERT_NE(RunGenerator(in, out).status, 0);
  EXPECT_FALSE(fs::exists(out / ".inputs"));

  WriteTinyDescription(in);
  GeneratorRun again = RunGenerator(in, out);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.output.find("up to date"), std::string::npos) << again.output;
  EXPECT_EQ(ReadText(out / "text/kor.lan"), before);
}

// Two builds sharing one pack folder take turns: the second waits for the first and then finds
// the pack current.
TEST_F(GeneratorTest, WaitsWhileAnotherRunHoldsThePack) {
  fs::path in = m_out / "description", out = m_out / "pack";
  WriteTinyDescription(in);
  fs::create_directories(out);
  int lock = open((out / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);

  std::string inArg = in.string(), outArg = out.string(), program = kGenerator.string();
  std::vector<char*> argv = {program.data(), const_cast<char*>("--in"),
                             inArg.data(),   const_cast<char*>("--out"),
                             outArg.data(),  nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the generator ran while the pack was locked";
  EXPECT_FALSE(fs::exists(out / "one.png"));

  close(lock);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(out / "one.png"));
}

// The pool follows the CPUs the process may use (a `taskset`), unless told otherwise.
TEST_F(GeneratorTest, SizesItsPoolFromTheAffinityMask) {
  fs::path in = m_out / "description";
  WriteTinyDescription(in);
  cpu_set_t saved, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  struct Case {
    const char* extra;
    const char* says;
  } cases[] = {{"", "; 1 thread\n"}, {"--jobs 3", "; 3 threads\n"}};
  // The mask is the calling thread's, which the spawned generator inherits.
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    GeneratorRun run = RunGenerator(in, m_out / ("pack" + std::to_string(n++)), c.extra);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  sched_setaffinity(0, sizeof(saved), &saved);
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
  GeneratorRun run = RunGenerator(in, out, "--force");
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
