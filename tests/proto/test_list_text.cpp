// The count-prefixed list text: the writer's form, the reader's separators and malformed
// prefixes, and both sides keeping inside their bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "proto/ListText.h"

namespace {

using proto::MergeListText;
using proto::ParseListText;

std::string Merge(const void* data, int count, int width) {
  char text[4096] = "";
  EXPECT_GE(MergeListText(text, sizeof text, data, count, width), 0);
  return text;
}

TEST(ListText, WritesPrefixAndValuesAtEveryWidth) {
  const uint8_t bytes[] = {3, 10, 255};
  const int16_t shorts[] = {-2, 300};
  const int32_t ints[] = {-100000, 7};
  EXPECT_EQ(Merge(bytes, 2, 1), "5;3;10;");
  EXPECT_EQ(Merge(bytes, 3, 1), "9;3;10;255;");
  EXPECT_EQ(Merge(shorts, 2, 2), "7;-2;300;");
  EXPECT_EQ(Merge(ints, 2, 4), "10;-100000;7;");
  EXPECT_EQ(Merge(bytes, 0, 1), "0;");

  // Lists follow one another in one text.
  char text[64] = "";
  EXPECT_EQ(MergeListText(text, sizeof text, bytes, 2, 1), 5);
  EXPECT_EQ(MergeListText(text, sizeof text, shorts, 1, 2), 3);
  EXPECT_STREQ(text, "5;3;10;3;-2;");
}

TEST(ListText, AWriteThatDoesNotFitLeavesTheTextAlone) {
  const uint8_t bytes[] = {3, 10};
  struct Case {
    size_t cap;
    int width;
    int result;
  };
  // "5;3;10;" needs 8 bytes with its terminator.
  for (const Case& c : {Case{8, 1, 5}, Case{7, 1, -1}, Case{1, 1, -1}, Case{64, 3, -1}, Case{64, 0, -1}}) {
    char text[64];
    std::memset(text, 'x', sizeof text);
    text[0] = '\0';
    EXPECT_EQ(MergeListText(text, c.cap, bytes, 2, c.width), c.result) << c.cap << " " << c.width;
    if (c.result < 0) {
      EXPECT_EQ(text[0], '\0');
    }
    EXPECT_EQ(text[c.cap < sizeof text ? c.cap : sizeof text - 1], 'x') << "wrote past the bound";
  }
  // A destination with no terminator inside its bound is not appended to.
  char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(MergeListText(full, sizeof full, bytes, 1, 1), -1);
  EXPECT_EQ(std::memcmp(full, "abcd", 4), 0);

  // The values part must fit the 2048-byte work buffer: 500 values of "-1000000;" do not.
  std::vector<int32_t> many(500, -1000000);
  std::vector<char> big(8192, '\0');
  EXPECT_EQ(MergeListText(big.data(), big.size(), many.data(), 500, 4), -1);
  EXPECT_EQ(big[0], '\0');
}

TEST(ListText, ReadsBothSeparatorsAndReportsWhatItTook) {
  uint8_t out[8] = {};
  proto::ListParse r = ParseListText(out, sizeof out, "5;3;10;9;1;", 64, 1);
  EXPECT_EQ(r.consumed, 7);
  EXPECT_EQ(r.values, 2);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 10);

  int16_t shorts[2] = {};
  r = ParseListText(shorts, sizeof shorts, "7,-2,300,", 64, 2);
  EXPECT_EQ(r.consumed, 9);
  EXPECT_EQ(shorts[0], -2);
  EXPECT_EQ(shorts[1], 300);

  int32_t ints[2] = {};
  r = ParseListText(ints, sizeof ints, "10;-100000;7;", 64, 4);
  EXPECT_EQ(ints[0], -100000);
  EXPECT_EQ(ints[1], 7);

  r = ParseListText(out, sizeof out, "0;", 64, 1);
  EXPECT_EQ(r.consumed, 2);
  EXPECT_EQ(r.values, 0);
  EXPECT_FALSE(r.malformed);
}

TEST(ListText, AMalformedPrefixWritesOneZeroAndConsumesNothing) {
  const std::string longPrefix(120, '1');
  for (const char* text : {"", ";3;", "x;3;", "5", "12;3;", "9;3;10;", "3a;1;", longPrefix.c_str()}) {
    uint8_t out[4] = {7, 7, 7, 7};
    const proto::ListParse r = ParseListText(out, sizeof out, text, std::strlen(text), 1);
    EXPECT_TRUE(r.malformed) << text;
    EXPECT_EQ(r.consumed, 0) << text;
    EXPECT_EQ(out[0], 0) << text;
    EXPECT_EQ(out[1], 7) << text;
  }
}

TEST(ListText, ReadingStopsAtTheBoundsOfTextAndOutput) {
  // More values than the output holds: the rest are read and dropped, the list is still taken
  // whole so that the next one lines up.
  uint8_t out[3] = {0, 0, 0xEE};
  proto::ListParse r = ParseListText(out, 2, "6;1;2;3;2;9;", 64, 1);
  EXPECT_EQ(r.values, 3);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(r.consumed, 8);
  EXPECT_EQ(out[2], 0xEE);

  int32_t ints[1] = {};
  r = ParseListText(ints, 3, "2;5;", 64, 4);
  EXPECT_EQ(r.written, 0);

  // The text bound cuts the claimed values part short: malformed.
  r = ParseListText(out, sizeof out, "5;3;10;", 5, 1);
  EXPECT_TRUE(r.malformed);
}

}  // namespace
