// The nickname rule: well-formed UTF-8 (shortest forms, no surrogates), no control characters.
#include "proto/NickMessages.h"

namespace proto {

// Decodes the nickname one character at a time and refuses it at the first fault; the length
// counts bytes, so 31 allows ten three-byte characters.
bool ValidNick(const char* nick, size_t length) {
  if (length == 0 || length > static_cast<size_t>(kNickMax)) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(nick);
  for (size_t i = 0; i < length;) {
    const unsigned char c = s[i];
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      n = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      n = 2;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      n = 3;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4;
      cp = c & 0x07u;
    } else {
      return false;
    }
    // Must precede the loop below, which would otherwise read past the end on a cut-off character.
    if (i + n > length) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (s[i + k] & 0x3Fu);
    }
    static constexpr uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // Bytes C0 80 decode to 0 with n = 2, below the minimum 0x80, so this overlong form is
    // refused.
    if (cp < kMinForLength[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    i += n;
  }
  return true;
}

}  // namespace proto
