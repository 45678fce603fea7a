// Guarded numbers: the stored digit codes, round trips over the whole int range, damaged digits,
// the saturating add and the inventory save request it raises on the field.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>

#include "data/CEncryption.h"
#include "data/DataGlobals.h"

namespace {

// The fixture learns the digit codes from SetValue itself instead of listing them, so the tests
// check how the codes are used without fixing their values.
class EncryptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataGlobals();
    for (int d = 0; d < 10; ++d) {
      _ENUMBER n;
      enc.SetValue(&n, d);
      // A number from 0 to 9 has one digit, and its code lands in byte 0.
      code[d] = n.digits[0];
    }
  }
  CEncryption enc;
  uint8_t code[10] = {};
};

TEST_F(EncryptionTest, TheStoredFormHoldsOneCodePerDecimalDigit) {
  // Size and offsets are pinned because the digits, the sign and the plain copy have fixed places
  // in the stored form.
  EXPECT_EQ(sizeof(_ENUMBER), 16u);
  EXPECT_EQ(offsetof(_ENUMBER, negative), 10u);
  EXPECT_EQ(offsetof(_ENUMBER, plain), 12u);
  const std::set<uint8_t> distinct(code, code + 10);
  EXPECT_EQ(distinct.size(), 10u);
  // Zero must stay free, since it marks the unused digit bytes after a short number.
  EXPECT_EQ(distinct.count(0), 0u);
  for (int d = 0; d < 10; ++d) EXPECT_NE(code[d], '0' + d) << "digit " << d << " is stored as its character";

  const int values[] = {0, -250, 1234567890, INT_MIN, 7};
  for (int v : values) {
    _ENUMBER n;
    // Filling with junk first shows that SetValue clears the bytes it does not need; on zeroed
    // memory a skipped byte would go unnoticed.
    std::memset(&n, 0xEE, sizeof n);
    enc.SetValue(&n, v);
    // INT_MIN is written out because negating it overflows an int.
    const std::string digits = v == INT_MIN ? "2147483648" : std::to_string(v < 0 ? -v : v);
    for (int i = 0; i < kGuardedDigits; ++i) {
      // The leading digit comes first and the sign is kept apart: -250 gives the codes of 2, 5 and
      // 0, then seven zero bytes.
      const uint8_t expected = i < static_cast<int>(digits.size()) ? code[digits[i] - '0'] : 0;
      EXPECT_EQ(n.digits[i], expected) << "value " << v << " byte " << i;
    }
    EXPECT_EQ(n.negative, v < 0 ? 1 : 0);
    EXPECT_EQ(n.plain, v);
  }
}

TEST_F(EncryptionTest, ValuesReadBackUnchanged) {
  const int values[] = {0, 1, -1, 9, 10, 250, -250, 1000000000, 1234567890, -1999999999, INT_MAX, INT_MIN};
  for (int v : values) {
    _ENUMBER n;
    enc.SetValue(&n, v);
    EXPECT_EQ(enc.GetValue(&n), v);
  }
  const _ENUMBER zeroed = {};
  // No byte here is a digit code, so nothing is added up and the result is 0.
  EXPECT_EQ(enc.GetValue(&zeroed), 0);
}

TEST_F(EncryptionTest, DamagedDigitsAreSkippedAndNeverOverflow) {
  _ENUMBER n;
  enc.SetValue(&n, 250);
  n.digits[1] = 0x01;  // no code: skipped without moving the place
  // The digits 2 and 0 remain and read as 20, not 200.
  EXPECT_EQ(enc.GetValue(&n), 20);

  // Ten nines spell more than an int holds: read as the nearest bound.
  for (uint8_t& b : n.digits) b = code[9];
  n.negative = 0;
  EXPECT_EQ(enc.GetValue(&n), INT_MAX);
  n.negative = 1;
  EXPECT_EQ(enc.GetValue(&n), INT_MIN);
}

TEST_F(EncryptionTest, AddingSaturatesAtTheIntRange) {
  _ENUMBER n;
  enc.SetValue(&n, 100);
  enc._ADD(&n, -30);
  EXPECT_EQ(enc.GetValue(&n), 70);
  // The plain copy has to follow the sum too, not just the coded digits.
  EXPECT_EQ(n.plain, 70);
  enc.SetValue(&n, INT_MAX - 5);
  enc._ADD(&n, 100);
  EXPECT_EQ(enc.GetValue(&n), INT_MAX);
  enc.SetValue(&n, INT_MIN + 5);
  enc._ADD(&n, -100);
  EXPECT_EQ(enc.GetValue(&n), INT_MIN);
  // This starts from the INT_MIN left by the saturated add, and the exact sum -1 fits, so nothing
  // is clamped.
  enc._ADD(&n, INT_MAX);
  EXPECT_EQ(enc.GetValue(&n), -1);
}

TEST_F(EncryptionTest, AddingAsksForAnInventorySaveOnlyOnTheField) {
  struct Case {
    int procState;
    int playMode;
    unsigned char save;
  };
  // Only scene 3 with mode 0 raises the request; the other rows change one of the two or both.
  const Case cases[] = {{3, 0, 1}, {3, 1, 0}, {2, 0, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    g_ProcState = c.procState;
    g_PlayMode = c.playMode;
    g_bSaveInven = 0;
    enc.SetValue(&g_GOLD, 100);
    EXPECT_EQ(g_bSaveInven, 0);  // setting a balance is not a change to save
    enc._ADD(&g_GOLD, -30);
    EXPECT_EQ(enc.GetValue(&g_GOLD), 70);
    EXPECT_EQ(g_bSaveInven, c.save) << "scene " << c.procState << " mode " << c.playMode;
  }
}

}  // namespace
