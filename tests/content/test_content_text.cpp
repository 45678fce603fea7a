// The content check for texts: both language files read back through the game's language table
// with the same ids 1..N (N at least 356), every text the code names has words in the right
// script within its limit, the name lists fit their reader, and the bitmap font file names a face.
#include <cstring>
#include <string>
#include <vector>

#include "ContentTestUtil.h"
#include "data/CUtil.h"
#include "data/ListData.h"
#include "engine/FontFile.h"
#include "engine/GlyphCache.h"
#include "render/Font.h"

namespace {

using contenttest::ContentTest;

constexpr int kMinTextCount = 356;

struct Limit {
  const char* use;
  size_t maxBytes;
  std::vector<int> ids;
};

// Every text id the code names, grouped by the limit of its use.
const Limit kLimits[] = {
    {"loading tip", 150, {20,  74, 30, 256, 50,  219, 43,  57,  38, 239, 47,
                          102, 53, 85, 263, 100, 173, 124, 143, 56, 86}},
    {"loading status", 150, {165, 233}},
    {"popup title", 79, {7, 225, 31, 238, 212, 280, 205, 120, 15, 131, 37}},
    {"popup text", 399, {8, 9, 226, 227, 82, 81, 127, 200, 46, 48, 348, 349, 350, 351, 352, 353, 281, 270}},
    {"quest box text", 399, {284, 283, 61, 72}},
    {"lobby mission text", 99, {112, 223, 222, 70,  117, 76,  154, 139, 188, 229, 261,
                                42,  252, 28,  150, 153, 79,  22,  179, 95,  178, 33,
                                141, 174, 75,  155, 206, 175, 66,  167, 87,  158, 163}},
    {"mail title", 99, {356, 321}},
    {"option text part", 60, {194, 162, 138, 35, 199, 169, 125, 273, 234, 41, 186}},
    {"short label", 60, {245, 49, 44,  148, 260, 267, 235, 16,  96,  98,  27, 209, 140,
                         130, 69, 259, 106, 34,  71,  88,  255, 248, 258, 19, 177}},
    {"notice line", 150, {159, 29, 121}},
    {"shop card", 79, {147, 142, 13, 14, 92, 104, 230, 240, 108, 32, 84, 185, 215, 176, 198}},
};

bool HasHangul(const std::string& s) {
  // Hangul syllables (U+AC00..U+D7A3) start with the bytes 0xEA..0xED in UTF-8.
  for (unsigned char c : s)
    if (c >= 0xEA && c <= 0xED) return true;
  return false;
}

class LanguageFiles : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    for (int lang = 0; lang < 2; ++lang) {
      DataFileCtrl file;
      ASSERT_EQ(file.Open(lang == 0 ? "text/kor.lan" : "text/eng.lan"), 1);
      m_tables[lang].Read(file);
      file.Close();
    }
  }
  LanguageTable m_tables[2];  // Korean, English
};

TEST_F(LanguageFiles, HoldTheSameIdsInBothLanguages) {
  EXPECT_GE(m_tables[0].GetCount(), kMinTextCount);
  EXPECT_EQ(m_tables[0].GetCount(), m_tables[1].GetCount());
  for (int lang = 0; lang < 2; ++lang) {
    for (int id = 1; id <= m_tables[lang].GetCount(); ++id) {
      SCOPED_TRACE((lang ? "English text " : "Korean text ") + std::to_string(id));
      std::string text = m_tables[lang].Get(id);
      // An empty text is how the reader marks an entry it could not take.
      EXPECT_FALSE(text.empty());
      // Several texts are printed through format strings; a "%" there would read arguments that
      // were never passed.
      EXPECT_EQ(text.find('%'), std::string::npos);
      // A "<" opens a text-field tag and swallows the rest of the text without its ">".
      for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        size_t close = text.find('>', open);
        EXPECT_TRUE(close != std::string::npos && close - open - 1 <= static_cast<size_t>(kTextTagMax));
      }
      if (lang == 1) {
        EXPECT_FALSE(HasHangul(text)) << text;
      }
    }
  }
}

TEST_F(LanguageFiles, NamedTextsFitTheirUses) {
  for (const Limit& limit : kLimits) {
    for (int id : limit.ids) {
      SCOPED_TRACE(std::string(limit.use) + " " + std::to_string(id));
      std::string korean = m_tables[0].Get(id), english = m_tables[1].Get(id);
      ASSERT_FALSE(korean.empty());
      ASSERT_FALSE(english.empty());
      EXPECT_LE(korean.size(), limit.maxBytes);
      EXPECT_LE(english.size(), limit.maxBytes);
      // Korean texts are Korean; the few Latin abbreviations (SP) are the same in both files.
      if (korean != english) {
        EXPECT_TRUE(HasHangul(korean)) << korean;
      }
    }
  }
  // The loading tips are drawn as one line each.
  for (int id : kLimits[0].ids) {
    EXPECT_EQ(std::string(m_tables[0].Get(id)).find('\n'), std::string::npos) << id;
    EXPECT_EQ(std::string(m_tables[1].Get(id)).find('\n'), std::string::npos) << id;
  }
}

TEST_F(ContentTest, NameListsFitTheListReader) {
  struct List {
    const char* path;
    int minEntries;  // unit names: at least the eight heroes
  } lists[] = {{"unitinfo.dat", 8}, {"iteminfo.dat", 1}};
  for (unsigned char korean : {1, 0}) {
    g_Korean = korean;
    for (const List& l : lists) {
      char path[64];
      ASSERT_TRUE(MakeLangPath(path, sizeof path, "%s", l.path));
      SCOPED_TRACE(path);
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(engine::Files::ReadPackageFile(path, &bytes));
      EXPECT_LE(bytes.size(), 1024u);
      ASSERT_FALSE(bytes.empty());
      // The text after the last ";" would be dropped: the file ends with one.
      EXPECT_EQ(bytes.back(), ';');
      _LISTDATA list;
      CUtil::LoadListData(&list, path);
      EXPECT_GE(list.count, l.minEntries);
      for (int i = 0; i < list.count; ++i) {
        const char* entry = list.entries.get() + i * kListEntrySize;
        size_t len = strnlen(entry, kListEntrySize);
        EXPECT_TRUE(len > 0 && len <= 99) << "entry " << i;
        EXPECT_EQ(std::strpbrk(entry, "\r\n"), nullptr) << "entry " << i;
      }
    }
  }
}

TEST_F(ContentTest, TheBitmapFontFileNamesAnInstalledFaceAtSize32) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(engine::Files::ReadPackageFile("fonts/naumgotic.fnt", &bytes));
  engine::FontFile font;
  std::string problem;
  EXPECT_TRUE(engine::FontFile::Parse(bytes.data(), bytes.size(), &font, &problem)) << problem;
  EXPECT_EQ(font.GetFaceName(), "NanumGothicBold");
  EXPECT_EQ(font.GetDesignSize(), 32);
  EXPECT_TRUE(engine::FontFaces::HasFace(font.GetFaceName()));
  // Both fonts of the font table draw Hangul and Latin: the bitmap font's face and the face the
  // system font's name stands for.
  for (int face :
       {engine::FontFaces::FindFace(font.GetFaceName()), engine::FontFaces::FindSystemFace("궁서체")}) {
    SCOPED_TRACE(engine::FontFaces::GetFaceName(face));
    ASSERT_GE(face, 0);
    EXPECT_GT(engine::FontFaces::GetAdvance(face, 32, 0xAC00), 0);  // 가
    EXPECT_GT(engine::FontFaces::GetAdvance(face, 32, 'A'), 0);
  }
}

}  // namespace
