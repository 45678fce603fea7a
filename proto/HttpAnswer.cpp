// The HTTP service's answer head and LZF text, the named-value reader and the record cutter.
#include "proto/HttpAnswer.h"

#include <json/json.h>
#include <lzf.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Unpacks and packs the HTTP service's answers and reads the text inside. DecodeHttpAnswer checks
// the 8-byte head before it expands the LZF data, and EncodeHttpAnswer builds the same form. The
// text can then go to ReadHttpEnvelope, which parses JSON, or to ParseFromString and
// CutHttpRecords, which scan characters and need no valid JSON. ParseNumber turns value texts into
// ints.
constexpr size_t kHeadBytes = 8;
constexpr size_t kValueMax = 99;

uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void PutLe32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A member as text: a string as it is, an integer in decimal, anything else (or none) empty.
std::string MemberText(const Json::Value& root, const char* name) {
  // The caller must have checked that root is an object; a missing name then yields a null value
  // and so an empty text.
  const Json::Value& v = root[name];
  if (v.isString()) return v.asString();
  if (v.isInt64()) return std::to_string(v.asInt64());
  return std::string();
}

constexpr int kEnvelopeOk = 1;
constexpr int kEnvelopeNoProtocol = 1778;
constexpr int kEnvelopeNotJson = 1779;

}  // namespace

int ReadHttpEnvelope(const char* text, int* protocol, std::string* result) {
  *protocol = 0;
  result->clear();
  if (text == nullptr) return kEnvelopeNotJson;
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  try {
    if (!reader->parse(text, text + std::strlen(text), &root, &errors)) return kEnvelopeNotJson;
  } catch (const std::exception&) {
    // Nested deeper than the reader allows: not an envelope of this service.
    return kEnvelopeNotJson;
  }
  if (!root.isObject()) return kEnvelopeNotJson;
  *protocol = ParseNumber(MemberText(root, "protocol").c_str());
  if (*protocol <= 0) return kEnvelopeNoProtocol;
  const Json::Value& value = root["result"];
  if (value.isNull()) return kEnvelopeOk;
  // The protocol is already stored here, so a caller may see it above 0 together with 1778.
  if (!value.isString()) return kEnvelopeNoProtocol;
  *result = value.asString();
  return kEnvelopeOk;
}

bool DecodeHttpAnswer(const uint8_t* body, size_t size, std::string* text, uint32_t maxText) {
  text->clear();
  if (body == nullptr || size < kHeadBytes) return false;
  const uint32_t plainLength = ReadLe32(body);
  const uint32_t packedLength = ReadLe32(body + 4);
  // The size check above keeps this subtraction from wrapping: a 20-byte body leaves room for 12
  // packed bytes.
  if (packedLength == 0 || packedLength > size - kHeadBytes) return false;
  // Checked before the resize, so the head cannot demand more memory than maxText allows.
  if (plainLength == 0 || plainLength > maxText) return false;
  text->resize(plainLength);
  const unsigned int got = lzf_decompress(body + kHeadBytes, packedLength, text->data(), plainLength);
  // lzf_decompress returns 0 on failure, which never equals plainLength because 0 was refused
  // above.
  if (got != plainLength) {
    text->clear();
    return false;
  }
  return true;
}

std::string EncodeHttpAnswer(const std::string& text) {
  // LZF may need a few bytes more than the input for data that does not compress.
  std::string packed(text.size() + text.size() / 16 + 64, '\0');
  // An empty text gives a head of two zeros and no data, which DecodeHttpAnswer refuses.
  unsigned int n = text.empty() ? 0
                                : lzf_compress(text.data(), static_cast<unsigned int>(text.size()),
                                               packed.data(), static_cast<unsigned int>(packed.size()));
  packed.resize(n);
  std::string out;
  out.reserve(kHeadBytes + n);
  PutLe32(&out, static_cast<uint32_t>(text.size()));
  PutLe32(&out, n);
  out += packed;
  return out;
}

void ParseFromString(char* out, const char* text, const char* name) {
  if (out == nullptr || text == nullptr || name == nullptr || name[0] == '\0') return;
  const size_t nameLength = std::strlen(name);
  for (const char* at = std::strstr(text, name); at != nullptr; at = std::strstr(at + 1, name)) {
    // Skips a hit inside a longer word, such as id in "paid"; the search resumes one character on.
    if (at != text && at[-1] != '"') continue;
    const char* after = at + nameLength;
    if (after[0] != '"' || after[1] != ':') continue;
    // The service writes a space and the opening quote after the colon; a shorter text has no value.
    const char* value = after + 2;
    for (int i = 0; i < 2 && *value != '\0'; ++i) ++value;
    // In "id": "42" after points at the quote closing the name, so the value starts at after + 4
    // and 42 is copied.
    if (value - after < 4) return;
    size_t n = 0;
    while (value[n] != '\0' && value[n] != '"' && n < kValueMax) {
      out[n] = value[n];
      ++n;
    }
    out[n] = '\0';
    return;
  }
}

int ParseNumber(const char* value) {
  if (value == nullptr || value[0] == '\0') return 0;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  if (end == value) return 0;
  // Where long is wider than int, numbers beyond int are clamped to its ends rather than wrapped.
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

void CutHttpRecords(const char* text, HttpRecords* records) {
  std::memset(records, 0, sizeof *records);
  if (text == nullptr) return;
  int j = 0;
  int p = 0;
  for (const char* c = text; *c != '\0' && j < kHttpRecordMax; ++c) {
    switch (*c) {
      case '\n':
      case ']':
        break;
      case '[':
      case '{':
        p = 0;
        // Wipes what was gathered since the last record: in {a},{b} the comma lands in slot 1 and
        // is cleared here before b.
        std::memset(records->text[j], 0, kHttpRecordBytes);
        break;
      case '}':
        if (records->text[j][0] != '\0') ++j;
        p = 0;
        break;
      case '\\':
        if (c[1] == 'n') {
          ++c;
          break;
        }
        [[fallthrough]];
      default:
        if (p < kHttpRecordBytes - 1) records->text[j][p++] = *c;
        break;
    }
  }
  // Text after the last closing brace may sit in slot j but is not counted.
  records->count = j;
}
