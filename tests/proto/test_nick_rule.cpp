// The nickname rule both sides apply: well-formed UTF-8 of 1 to 31 bytes, no control characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "proto/NickMessages.h"

namespace {

TEST(NickRule, AcceptsWellFormedTextAndRefusesEverythingElse) {
  const struct {
    std::string nick;
    bool ok;
  } cases[] = {
      {"Kim", true},
      {"\xEC\x9A\xA9\xEC\x82\xAC", true},  // Korean
      {std::string(31, 'a'), true},
      {std::string(32, 'a'), false},  // longer than the field allows
      {"", false},
      {"a\nb", false},
      {"a\x7F", false},
      {"\xC2\x85", false},          // a C1 control character
      {"\xC0\xAF", false},          // an overlong form
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xEC\x9A", false},          // cut in the middle of a character
      {"\xF4\x90\x80\x80", false},  // beyond the last code point
      {"\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(proto::ValidNick(c.nick.data(), c.nick.size()), c.ok) << c.nick;
}

}  // namespace
