// The scramble and Base64 of the HTTP service's requests; Base64 through libsodium.
#include "proto/HttpCodec.h"

#include <sodium.h>

#include <cstring>
#include <vector>

std::string EnCrypt(std::string_view text, std::string_view key) {
  std::string out;
  if (key.empty()) return out;
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto k = static_cast<unsigned char>(key[i % key.size()]);
    const auto sum = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) + k);
    out[i] = static_cast<char>(sum == 0 ? k : sum);
  }
  return out;
}

bool DeCrypt(std::string_view scrambled, std::string_view key, std::string* text) {
  text->clear();
  if (key.empty()) return false;
  text->resize(scrambled.size());
  for (size_t i = 0; i < scrambled.size(); ++i) {
    const auto k = static_cast<unsigned char>(key[i % key.size()]);
    const auto b = static_cast<unsigned char>(scrambled[i]);
    // An output byte equal to its key byte stands for a plain 0 or for 256 - key; a text
    // without 0 bytes (a JSON text) so reads back exactly.
    (*text)[i] =
        static_cast<char>(b == k ? static_cast<unsigned char>(256 - k) : static_cast<unsigned char>(b - k));
  }
  return true;
}

std::string EnCode64(const char* data, int length) {
  const size_t n = length < 0 ? std::strlen(data) : static_cast<size_t>(length);
  std::string out(sodium_base64_encoded_len(n, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data), n,
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool DeCode64(std::string_view text, std::string* bytes) {
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  size_t written = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &written, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    bytes->clear();
    return false;
  }
  bytes->assign(reinterpret_cast<const char*>(out.data()), written);
  return true;
}
