// The package and writable folders: whole-file reads, misses, refused names and folder creation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ev_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_savedRoot = Files::GetPackageRoot();
    m_savedWritable = Files::GetWritablePath();
    m_savedPopup = Files::GetPopupOnMissingFile();
    m_savedSink = SetLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    fs::create_directories(m_dir + "/pack/text");
    Files::SetPackageRoot(m_dir + "/pack");
  }
  void TearDown() override {
    SetLogSink(std::move(m_savedSink));
    Files::SetPackageRoot(m_savedRoot);
    Files::SetWritableDir(m_savedWritable);
    Files::SetPopupOnMissingFile(m_savedPopup);
    fs::remove_all(m_dir);
  }
  void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  std::string m_dir;
  std::vector<std::string> m_lines;

 private:
  std::string m_savedRoot, m_savedWritable;
  bool m_savedPopup = true;
  LogSink m_savedSink;
};

TEST_F(FilesTest, ReadsWholePackageFilesAsBytes) {
  // Binary with zeros and CR LF, and longer than one read block.
  std::vector<uint8_t> bytes = {0x00, 0x0D, 0x0A, 0xFF, 0x1A};
  bytes.resize(200000, 0x5A);
  WriteFile(m_dir + "/pack/text/kor.lan", bytes);
  WriteFile(m_dir + "/pack/empty.dat", {});

  std::vector<uint8_t> out = {1, 2, 3};
  ASSERT_TRUE(Files::ReadPackageFile("text/kor.lan", &out));
  EXPECT_EQ(out, bytes);
  ASSERT_TRUE(Files::ReadPackageFile("empty.dat", &out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Files::PackageFileExists("text/kor.lan"));
  EXPECT_FALSE(Files::PackageFileExists("text"));  // a folder is not a file
  EXPECT_EQ(Files::LookupPath("text/kor.lan"), m_dir + "/pack/text/kor.lan");
  EXPECT_TRUE(m_lines.empty());
}

TEST_F(FilesTest, MissingFileIsLoggedOnlyWhilePopupIsOn) {
  std::vector<uint8_t> out = {7};
  Files::SetPopupOnMissingFile(true);
  EXPECT_FALSE(Files::ReadPackageFile("item.itm", &out));
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(m_lines.size(), 1u);
  EXPECT_EQ(m_lines[0], "missing package file: item.itm");

  Files::SetPopupOnMissingFile(false);
  EXPECT_FALSE(Files::ReadPackageFile("item.itm", &out));
  EXPECT_FALSE(Files::ReadPackageFile("text", &out));  // a folder cannot be read as a file
  EXPECT_EQ(m_lines.size(), 2u);                       // only the unreadable folder was logged
  // A missing file still has its joined path (the audio engine gets it all the same).
  EXPECT_EQ(Files::LookupPath("sound/none.mp3"), m_dir + "/pack/sound/none.mp3");
  EXPECT_FALSE(Files::PackageFileExists("sound/none.mp3"));
}

TEST_F(FilesTest, NamesThatLeaveThePackageAreRefused) {
  WriteFile(m_dir + "/secret", {1, 2, 3});
  Files::SetPopupOnMissingFile(false);  // refusals are logged whatever the popup says
  for (const std::string name : {"../secret", "text/../../secret", "..", "/etc/hostname", ""}) {
    m_lines.clear();
    std::vector<uint8_t> out = {9};
    EXPECT_FALSE(Files::ReadPackageFile(name, &out)) << name;
    EXPECT_TRUE(out.empty()) << name;
    EXPECT_EQ(Files::LookupPath(name), "") << name;
    EXPECT_FALSE(Files::PackageFileExists(name)) << name;
    EXPECT_EQ(m_lines.size(), 2u) << name;  // the read and the lookup
  }
  // Dots inside a name are not a ".." part.
  WriteFile(m_dir + "/pack/a..b", {4});
  std::vector<uint8_t> out;
  EXPECT_TRUE(Files::ReadPackageFile("a..b", &out));
  EXPECT_EQ(out, std::vector<uint8_t>{4});
}

TEST_F(FilesTest, WritableDirIsCreatedWithParentsAndEndsWithSlash) {
  const std::string dir = m_dir + "/home/save/ember";
  Files::SetWritableDir(dir);
  EXPECT_EQ(Files::GetWritablePath(), dir + "/");
  EXPECT_TRUE(fs::is_directory(dir));
  Files::SetWritableDir(dir + "/");
  EXPECT_EQ(Files::GetWritablePath(), dir + "/");
  EXPECT_TRUE(m_lines.empty());

  WriteFile(m_dir + "/plainfile", {1});
  Files::SetWritableDir(m_dir + "/plainfile/sub");
  EXPECT_EQ(m_lines.size(), 1u);  // cannot be made: said once
}

}  // namespace
}  // namespace engine
