// The data file reader: byte order, reads at and past the end, missing files, the popup switch
// and the language rule for data paths.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "tests/data/DataTestUtil.h"

namespace {

// Each test writes small files into its own temporary package, opens them with DataFileCtrl and
// checks both the returned values and the cursor. The open call fixes the byte order for the reads
// that follow, and a failed read yields zero without moving the cursor, so the checks depend on
// the order of the calls. The last test leaves the reader aside and covers MakeLangPath, which
// follows g_Korean.
class DataFileTest : public ::testing::Test {
 protected:
  // g_Korean outlives a test, so a switch to English would otherwise carry over into the next one.
  void SetUp() override { ResetDataGlobals(); }
  TempPackage package;
};

struct NumberCase {
  std::vector<uint8_t> bytes;
  bool reversed;
  int width;  // 1 byte, 2 short, 4 int
  // The value after widening to int: a byte stays unsigned, so 0xF0 gives 240, while a short keeps
  // its sign, so 0xFF 0xFF gives -1.
  int expected;
};

TEST_F(DataFileTest, ReadsNumbersInTheOrderOfTheOpenCall) {
  // Bytes 0x34 0x12 read as 0x1234, or 4660, in plain order and as 0x3412, or 13330, when
  // reversed. A single byte is the same either way.
  const NumberCase cases[] = {
      {{0x34, 0x12}, false, 2, 4660},
      {{0x34, 0x12}, true, 2, 13330},
      {{0xFF, 0xFF}, false, 2, -1},
      {{0xFF, 0xFF}, true, 2, -1},
      {{0x00, 0x80}, false, 2, -32768},
      {{0xF0}, false, 1, 240},
      {{0xF0}, true, 1, 240},
      {{0x78, 0x56, 0x34, 0x12}, false, 4, 0x12345678},
      {{0x78, 0x56, 0x34, 0x12}, true, 4, 0x78563412},
      {{0xFF, 0xFF, 0xFF, 0xFF}, false, 4, -1},
      {{0x00, 0x00, 0x00, 0x80}, false, 4, INT_MIN},
  };
  for (const NumberCase& c : cases) {
    package.Write("n.bin", c.bytes);
    DataFileCtrl file;
    ASSERT_EQ(c.reversed ? file.OpenReverseEndian("n.bin") : file.Open("n.bin"), 1);
    int got = 0;
    if (c.width == 1) got = file.ReadByte();
    if (c.width == 2) got = file.ReadShort();
    if (c.width == 4) got = file.ReadInt();
    EXPECT_EQ(got, c.expected) << "width " << c.width << (c.reversed ? " big-endian" : " little-endian");
    EXPECT_EQ(file.GetPosition(), static_cast<uint32_t>(c.width));
  }
}

TEST_F(DataFileTest, ReadsAMixedRecordFrontToBack) {
  package.Write("rec.dat", std::vector<uint8_t>{7, 0x10, 0x00, 0x01, 0x02, 0x03, 0x04, 'a', 'b', 'c', 0xC8});
  DataFileCtrl file;
  ASSERT_EQ(file.Open("rec.dat"), 1);
  EXPECT_EQ(file.GetSize(), 11u);
  EXPECT_EQ(file.ReadChar(), 7);
  EXPECT_EQ(file.ReadShort(), 16);
  // The int starts at offset 3, after one char and one short, so the reader must cope with
  // unaligned numbers.
  EXPECT_EQ(file.ReadInt(), 0x04030201);
  // Read copies raw bytes and the zeroed fourth byte ends the string.
  char name[4] = {};
  file.Read(name, 3);
  EXPECT_STREQ(name, "abc");
  EXPECT_EQ(file.ReadByte(), 200);
  EXPECT_EQ(file.ReadByte(), 0);
  EXPECT_EQ(file.GetPosition(), 11u);
  file.Close();
  EXPECT_EQ(file.GetSize(), 0u);
  EXPECT_EQ(file.ReadByte(), 0);
}

TEST_F(DataFileTest, AReadThatDoesNotFitReturnsZeroAndKeepsTheCursor) {
  package.Write("short.dat", std::vector<uint8_t>{0x11, 0x22, 0x33});
  LogCapture log;
  DataFileCtrl file;
  ASSERT_EQ(file.Open("short.dat"), 1);
  // Four bytes are asked of three. Nothing is consumed, which is why the short below still gets
  // the first two bytes.
  EXPECT_EQ(file.ReadInt(), 0);
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(file.ReadShort(), 0x2211);
  EXPECT_EQ(file.ReadShort(), 0);  // one byte left
  EXPECT_EQ(file.GetPosition(), 2u);
  char block[8];
  std::memset(block, '#', sizeof block);
  file.Read(block, 2);
  EXPECT_EQ(block[0], '#');  // nothing copied
  // A negative length must leave the cursor alone too, or the last byte could not be read next.
  file.Read(block, -1);
  EXPECT_EQ(file.GetPosition(), 2u);
  EXPECT_EQ(file.ReadByte(), 0x33);
  EXPECT_EQ(file.ReadByte(), 0);  // at the end
  EXPECT_EQ(file.ReadInt(), 0);
  EXPECT_EQ(file.GetPosition(), 3u);
  // One line names the file and the first overrun; the rest stay quiet.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("short.dat"), std::string::npos);
}

TEST_F(DataFileTest, AMissingFileLoadsNothingAndEveryReadGivesZero) {
  // Turned on first so that the two opens can be told apart: the reversed one leaves the switch as
  // it is, the plain one clears it. Swapping them would hide the difference.
  engine::Files::SetPopupOnMissingFile(true);
  DataFileCtrl file;
  EXPECT_EQ(file.OpenReverseEndian("absent.ani"), 0);
  EXPECT_TRUE(engine::Files::GetPopupOnMissingFile());  // left alone
  EXPECT_EQ(file.Open("absent.dat"), 0);
  EXPECT_FALSE(engine::Files::GetPopupOnMissingFile());  // the loaders show no popup
  EXPECT_EQ(file.GetSize(), 0u);
  EXPECT_EQ(file.ReadByte(), 0);
  EXPECT_EQ(file.ReadShort(), 0);
  EXPECT_EQ(file.ReadInt(), 0);
  char block[4] = {'x', 'x', 'x', 'x'};
  file.Read(block, 4);
  EXPECT_EQ(block[0], 'x');
  EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(DataFileTest, ReopeningForgetsTheFormerFileAndItsByteOrder) {
  package.Write("a.bin", std::vector<uint8_t>{0x01, 0x02, 0x03});
  package.Write("b.bin", std::vector<uint8_t>{0x34, 0x12});
  DataFileCtrl file;
  ASSERT_EQ(file.OpenReverseEndian("a.bin"), 1);
  // Moves the cursor off zero, so that position 0 after the second open proves a reset.
  file.ReadByte();
  ASSERT_EQ(file.Open("b.bin"), 1);
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(file.GetSize(), 2u);
  // A byte order kept from the first open would give 13330 here.
  EXPECT_EQ(file.ReadShort(), 4660);
}

TEST_F(DataFileTest, LanguagePathsPutTheEnglishPrefixInFrontOfTheWholePath) {
  char path[64];
  ASSERT_TRUE(MakeLangPath(path, sizeof path, "map/thema%d/world%d.wrd", 1, 1));
  EXPECT_STREQ(path, "map/thema1/world1.wrd");
  g_Korean = 0;
  ASSERT_TRUE(MakeLangPath(path, sizeof path, "map/thema%d/%s_%d.sct", 2, "town", 3));
  EXPECT_STREQ(path, "en_map/thema2/town_3.sct");
  ASSERT_TRUE(MakeLangPath(path, sizeof path, "item.itm"));
  EXPECT_STREQ(path, "en_item.itm");
  // A path that would be cut is refused rather than opening a different file.
  char small[10];
  // English is still on, so the full path is "en_unitinfo.dat", 15 characters for a 10-byte
  // buffer.
  EXPECT_FALSE(MakeLangPath(small, sizeof small, "unitinfo.dat"));
  EXPECT_STREQ(small, "");
  // Three bytes cannot hold even the prefix with its terminator.
  EXPECT_FALSE(MakeLangPath(small, 3, "a"));
  EXPECT_STREQ(small, "");
}

}  // namespace
