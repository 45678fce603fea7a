// The request side of the HTTP service's wire form: the byte scramble with the shared key and the
// standard Base64 text that is posted after "param=". The service undoes both with the same key.
#pragma once

#include <string>
#include <string_view>

// Scrambles each byte by adding the key byte of its position (mod 256); where the sum is 0 the key
// byte is written instead, so no output byte is 0. An empty key gives an empty result.
std::string EnCrypt(std::string_view text, std::string_view key);
// The reverse of EnCrypt for texts without a 0 byte (a JSON text has none). False with an empty
// key; a byte equal to its key byte reads back as 0 only when that is what EnCrypt wrote.
bool DeCrypt(std::string_view scrambled, std::string_view key, std::string* text);

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). A negative length means the
// data ends at its first 0 byte.
std::string EnCode64(const char* data, int length);
// Strict decoding of EnCode64's form; false on any other character or a bad padding.
bool DeCode64(std::string_view text, std::string* bytes);
