// The HTTP service's wire form: the scramble and Base64 checked against a decoder written here,
// the answer head and LZF checks, the named-value reader and the record cutter.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "proto/HttpAnswer.h"
#include "proto/HttpCodec.h"

namespace {

// Test-only: the key is any 46 printable characters shared by both sides.
const std::string kKey = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRST";

// An independent Base64 decoder: the alphabet table by hand, four characters to three bytes.
std::string Base64Decode(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int have = 0;
  for (char c : text) {
    if (c == '=') break;
    const size_t v = alphabet.find(c);
    if (v == std::string::npos) return "<bad>";
    bits = (bits << 6) | static_cast<uint32_t>(v);
    have += 6;
    if (have >= 8) {
      have -= 8;
      out.push_back(static_cast<char>((bits >> have) & 0xff));
    }
  }
  return out;
}

// The service's reading of a scrambled byte, written from the rule: output = input + key, a sum
// of 0 written as the key byte.
std::string Unscramble(const std::string& s, const std::string& key) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const int k = static_cast<unsigned char>(key[i % key.size()]);
    const int b = static_cast<unsigned char>(s[i]);
    out.push_back(static_cast<char>(b == k ? 256 - k : (b - k + 256) % 256));
  }
  return out;
}

TEST(HttpCodec, ScrambleAndBase64MatchAnIndependentReading) {
  struct Case {
    std::string text;
    size_t base64Length;
    const char* ending;
  };
  const std::vector<Case> cases = {
      {"abc", 4, nullptr},
      {"abcd", 8, "=="},
      {"abcde", 8, "="},
      {"{\"Account\":\"local\",\"protocol\":\"1\"}\n", 48, nullptr},
      {"\xed\x95\x9c\xea\xb8\x80 \x9f", 12, nullptr},  // bytes that wrap past 255 with the key
  };
  for (const Case& c : cases) {
    const std::string scrambled = EnCrypt(c.text, kKey);
    ASSERT_EQ(scrambled.size(), c.text.size()) << c.text;
    EXPECT_EQ(scrambled.find('\0'), std::string::npos) << c.text;
    const std::string encoded = EnCode64(scrambled.data(), static_cast<int>(scrambled.size()));
    EXPECT_EQ(encoded.size(), c.base64Length) << c.text;
    if (c.ending) {
      EXPECT_EQ(encoded.substr(encoded.size() - std::strlen(c.ending)), c.ending);
    }
    EXPECT_EQ(Unscramble(Base64Decode(encoded), kKey), c.text);
    std::string back, plain;
    ASSERT_TRUE(DeCode64(encoded, &back));
    ASSERT_TRUE(DeCrypt(back, kKey, &plain));
    EXPECT_EQ(plain, c.text);
  }
  // A sum of exactly 256 is written as the key byte, never as 0.
  const std::string wraps(1, static_cast<char>(256 - 'a'));
  EXPECT_EQ(EnCrypt(wraps, kKey), "a");
  EXPECT_EQ(EnCode64("ab\0cd", -1), "YWI=");
  EXPECT_EQ(EnCrypt("x", ""), "");
  std::string junk;
  EXPECT_FALSE(DeCode64("ab$d", &junk));
  EXPECT_FALSE(DeCode64("abc", &junk));
}

std::string Head(uint32_t plain, uint32_t packed) {
  std::string h;
  for (uint32_t v : {plain, packed})
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return h;
}

TEST(HttpAnswer, EveryLengthOfTheHeadIsChecked) {
  const std::string text = "{\"protocol\":\"1\",\"result\":\"{\\\"UID\\\": \\\"7\\\"}\"}";
  const std::string good = EncodeHttpAnswer(text);
  std::string out;
  ASSERT_TRUE(DecodeHttpAnswer(reinterpret_cast<const uint8_t*>(good.data()), good.size(), &out));
  EXPECT_EQ(out, text);

  const std::string packed = good.substr(8);
  const auto n = static_cast<uint32_t>(packed.size());
  const auto plain = static_cast<uint32_t>(text.size());
  struct Case {
    const char* what;
    std::string body;
    uint32_t cap;
  };
  const std::vector<Case> bad = {
      {"shorter than the head", good.substr(0, 7), kHttpAnswerMaxBytes},
      {"compressed data cut", good.substr(0, good.size() - 1), kHttpAnswerMaxBytes},
      {"compressed length past the body", Head(plain, n + 100) + packed, kHttpAnswerMaxBytes},
      {"text longer than the head says", Head(plain - 1, n) + packed, kHttpAnswerMaxBytes},
      {"text shorter than the head says", Head(plain + 1, n) + packed, kHttpAnswerMaxBytes},
      {"text over the cap", good, plain - 1},
      {"empty text", Head(0, 0), kHttpAnswerMaxBytes},
      {"not LZF", Head(plain, 4) + "\xff\xff\xff\xff", kHttpAnswerMaxBytes},
      {"huge announced text", Head(0xffffffffu, n) + packed, kHttpAnswerMaxBytes},
  };
  for (const Case& c : bad) {
    out = "stale";
    EXPECT_FALSE(
        DecodeHttpAnswer(reinterpret_cast<const uint8_t*>(c.body.data()), c.body.size(), &out, c.cap))
        << c.what;
    EXPECT_EQ(out, "") << c.what;
  }
  // Bytes after the compressed data are not read.
  const std::string trailing = good + "garbage";
  EXPECT_TRUE(DecodeHttpAnswer(reinterpret_cast<const uint8_t*>(trailing.data()), trailing.size(), &out));
}

TEST(HttpAnswer, ParseFromStringReadsNamedValues) {
  const char* account = "{\"Result\": \"1\", \"UID\": \"1234\", \"Account\": \"p-1\", \"nVer\": \"5\"}";
  struct Case {
    const char* text;
    const char* name;
    const char* value;
  };
  const std::vector<Case> cases = {
      {account, "UID", "1234"},
      {account, "nVer", "5"},
      {account, "Account", "p-1"},
      {account, "Missing", ""},
      {"UID\": \"9\"", "UID", "9"},                     // the name at the very start
      {"{\"xUID\": \"9\"}", "UID", ""},                 // inside another name
      {"{\"UID\": \"9", "UID", "9"},                    // runs to the end
      {"{\"UID\":", "UID", ""},                         // nothing after the colon
      {"{\"UID\": \"\"}", "UID", ""},                   // an empty value
      {"{\"UID\" \"1\", \"UID\": \"2\"}", "UID", "2"},  // the first well-formed place
  };
  for (const Case& c : cases) {
    char out[100] = {};
    ParseFromString(out, c.text, c.name);
    EXPECT_STREQ(out, c.value) << c.text;
  }
  // At most 99 bytes are copied, whatever the value's length.
  std::string longValue = "{\"Addr\": \"" + std::string(500, 'x') + "\"}";
  char out[101];
  std::memset(out, 0, 100);
  out[100] = '#';
  ParseFromString(out, longValue.c_str(), "Addr");
  EXPECT_EQ(std::strlen(out), 99u);
  EXPECT_EQ(out[100], '#');

  EXPECT_EQ(ParseNumber(""), 0);
  EXPECT_EQ(ParseNumber("42"), 42);
  EXPECT_EQ(ParseNumber("-3"), -3);
  EXPECT_EQ(ParseNumber("abc"), 0);
  EXPECT_EQ(ParseNumber("99999999999999"), 2147483647);
}

TEST(HttpAnswer, RecordCutterSplitsTheListWithinItsBounds) {
  auto records = std::make_unique<HttpRecords>();
  CutHttpRecords(
      "[{\"GameID\": \"2\",\\n \"Addr\": \"a\"},\n{}, {\"GameID\": \"1\"},{\"GameID\": \"3\", \"x\": "
      "\"\\q\"}]",
      records.get());
  ASSERT_EQ(records->count, 3);
  EXPECT_STREQ(records->text[0], "\"GameID\": \"2\", \"Addr\": \"a\"");
  EXPECT_STREQ(records->text[1], "\"GameID\": \"1\"");
  EXPECT_STREQ(records->text[2], "\"GameID\": \"3\", \"x\": \"\\q\"");

  // A record longer than its room is cut at 999 characters; records past 100 are dropped.
  std::string big = "[{" + std::string(5000, 'y') + "}";
  for (int i = 0; i < 150; ++i) big += "{\"GameID\": \"" + std::to_string(i) + "\"}";
  big += "]";
  CutHttpRecords(big.c_str(), records.get());
  EXPECT_EQ(records->count, kHttpRecordMax);
  EXPECT_EQ(std::strlen(records->text[0]), static_cast<size_t>(kHttpRecordBytes - 1));
  EXPECT_STREQ(records->text[99], "\"GameID\": \"98\"");
}

}  // namespace
