// The package's ".fnt" font files: the parse of good and hostile bytes, the fallback of a missing
// file with its one log line, and bitmap-font labels drawing with the face a file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/FontFile.h"
#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Tests how a font description becomes a face name and a design size, and how those reach a
// label's width. A table feeds raw bytes straight to the parser. The fixture then points the
// package root at a temporary folder and collects log lines, so that files can be written there,
// loaded by name and measured through labels. Cached descriptions are forgotten before and after
// each test, because the same names stand for different files.
struct ParseCase {
  std::string bytes;
  bool ok;
  const char* face;
  int size;
};

// A false result still leaves a usable file: each refused value falls back alone. With a bad face
// and size=20 the size stays 20, while a good face with size=3 keeps the face and gets 32. A zero
// byte or too many bytes discard the whole text, even a valid face line at its start.
TEST(FontFileParse, ReadsKeysAndFallsBackPerBadValue) {
  const ParseCase cases[] = {
      {"face=NanumGothicBold\nsize=32\n", true, "NanumGothicBold", 32},
      {"size=24\r\nface=NanumMyeongjo\r\n", true, "NanumMyeongjo", 24},
      {"\xEF\xBB\xBF# design\n\n  face = Nanum_Square-R \nglyphs=glyphs.png\nno equals sign\n", true,
       "Nanum_Square-R", 32},
      {"face=NanumGothicBold", true, "NanumGothicBold", 32},  // no final line end
      {"face=../../etc/passwd\nsize=20\n", false, "NanumGothic", 20},
      {"face=\nsize=20\n", false, "NanumGothic", 20},
      {"face=" + std::string(64, 'a') + "\n", false, "NanumGothic", 32},
      {"face=NanumGothicBold\nsize=3\n", false, "NanumGothicBold", 32},
      {"size=257\n", false, "NanumGothic", 32},
      {"size=-16\n", false, "NanumGothic", 32},
      {"size=99999999999\n", false, "NanumGothic", 32},
      {"size=16px\n", false, "NanumGothic", 32},
      {"", false, "NanumGothic", 32},
      {std::string("face=NanumGothicBold\0size=16\n", 29), false, "NanumGothic", 32},
      {"face=NanumGothicBold\n" + std::string(FontFile::kMaxDescriptionBytes, '#'), false, "NanumGothic", 32},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    FontFile file;
    std::string problem;
    EXPECT_EQ(
        FontFile::Parse(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &file, &problem),
        c.ok);
    EXPECT_EQ(file.GetFaceName(), c.face);
    EXPECT_EQ(file.GetDesignSize(), c.size);
    // The problem text is filled exactly when Parse returns false.
    EXPECT_EQ(problem.empty(), c.ok);
  }
}

class FontFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/ev_fontfile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_oldRoot = Files::GetPackageRoot();
    Files::SetPackageRoot(m_dir);
    std::filesystem::create_directories(m_dir + "/fonts");
    FontFile::ForgetAll();
    // The sink keeps a copy of each line, since a string_view does not own its characters.
    m_oldSink = SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be gone before the fixture is destroyed.
    SetLogSink(m_oldSink);
    Files::SetPackageRoot(m_oldRoot);
    FontFile::ForgetAll();
    // Removes symlinks themselves, not the font files they point to.
    std::filesystem::remove_all(m_dir);
  }
  // Binary mode and an explicit size put zero bytes and line ends on disk unchanged.
  void Write(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen((m_dir + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  float WidthWith(const std::string& fnt, const char* text) {
    Label label(Label::Kind::BitmapFont);
    label.SetFontFile(fnt);
    label.SetText(text);
    return label.GetContentWidth();
  }

  std::string m_dir, m_oldRoot;
  LogSink m_oldSink;
  std::vector<std::string> m_log;
};

TEST_F(FontFileTest, MissingFileFallsBackWithOneLogLine) {
  // The fallback has to be the same on every load, but only the first may log.
  for (int i = 0; i < 3; ++i) {
    const FontFile& file = FontFile::Load("fonts/naumgotic.fnt");
    EXPECT_EQ(file.GetFaceName(), "NanumGothic");
    EXPECT_EQ(file.GetDesignSize(), 32);
  }
  ASSERT_EQ(m_log.size(), 1u);
  EXPECT_NE(m_log[0].find("fonts/naumgotic.fnt"), std::string::npos);

  // A label on the missing font measures like the default label.
  Label plain;
  plain.SetText("로그인 실패");
  EXPECT_FLOAT_EQ(WidthWith("fonts/naumgotic.fnt", "로그인 실패"), plain.GetContentWidth());
}

TEST_F(FontFileTest, LabelsUseTheFaceAndDesignSizeOfTheFile) {
  Write("fonts/serif.fnt", "face=NanumMyeongjo\nsize=32\n");
  Write("fonts/small.fnt", "face=NanumGothic\nsize=16\n");
  // This description is well formed; only the face it names cannot be found, so the fallback
  // happens after parsing.
  Write("fonts/absent.fnt", "face=NoSuchFaceInstalled\nsize=32\n");
  const char* text = "Serif and wide 명조 글씨";
  const float regular = WidthWith("fonts/missing.fnt", text);
  EXPECT_NE(WidthWith("fonts/serif.fnt", text), regular);
  // Half the design size gives about half the width, not exactly, as glyph advances need not scale
  // evenly. For a regular width of 300 anything from 120 to 180 passes.
  EXPECT_NEAR(WidthWith("fonts/small.fnt", text), regular / 2.f, 0.1f * regular);
  EXPECT_FLOAT_EQ(WidthWith("fonts/absent.fnt", text), regular);
  // The good files were worth no line.
  for (const std::string& line : m_log) {
    EXPECT_EQ(line.find("serif.fnt"), std::string::npos) << line;
    EXPECT_EQ(line.find("small.fnt"), std::string::npos) << line;
  }
}

TEST_F(FontFileTest, FontFolderOverrideComesFirst) {
  // A face name only the override folder has, standing for a TTF of the system.
  const std::string serif = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
  if (!std::filesystem::exists(serif)) GTEST_SKIP() << "needs fonts-nanum";
  std::filesystem::create_symlink(serif, m_dir + "/EvOverrideFace.ttf");
  FontFaces::SetFontDirectory(m_dir);
  const int face = FontFaces::FindFace("EvOverrideFace");
  // The override is withdrawn before any label is measured, so the widths below match only if a
  // face once found stays known by its name.
  FontFaces::SetFontDirectory("");
  EXPECT_EQ(FontFaces::GetFaceName(face), "EvOverrideFace");
  Write("fonts/override.fnt", "face=EvOverrideFace\nsize=32\n");
  Write("fonts/serif.fnt", "face=NanumMyeongjo\nsize=32\n");
  EXPECT_FLOAT_EQ(WidthWith("fonts/override.fnt", "같은 글꼴"), WidthWith("fonts/serif.fnt", "같은 글꼴"));
}

TEST_F(FontFileTest, HostileFileIsBoundedAndLoggedOnce) {
  // One byte over the limit, the smallest size that must be refused.
  Write("fonts/huge.fnt", std::string(FontFile::kMaxDescriptionBytes + 1, 'x'));
  // The length of 21 carries the text past its embedded zero byte.
  Write("fonts/junk.fnt", std::string("\xFF\xFE\x00garbage=\n=\n==face\n", 21));
  // The huge file comes twice, yet two lines are expected in all: one per bad file, not one per
  // load.
  for (const char* name : {"fonts/huge.fnt", "fonts/junk.fnt", "fonts/huge.fnt"}) {
    const FontFile& file = FontFile::Load(name);
    EXPECT_EQ(file.GetFaceName(), "NanumGothic");
    EXPECT_EQ(file.GetDesignSize(), 32);
  }
  EXPECT_EQ(m_log.size(), 2u);
}

}  // namespace
}  // namespace engine
