// The answer side of the HTTP service's wire form: the 8-byte head and the LZF text it announces,
// the named-value reader of the answer texts and the record cutter of the promotional list. All
// of it reads outside bytes, so every length is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Uncompressed answers longer than this are refused (a setting of the service's configuration).
inline constexpr uint32_t kHttpAnswerMaxBytes = 1u << 20;

// Reads the head (uncompressed length, compressed length, both little-endian) and the LZF data.
// False when the body is shorter than its head, the compressed data is not all there, the text
// would be longer than `maxText` or empty, or the data does not decompress to exactly the length
// the head gives.
bool DecodeHttpAnswer(const uint8_t* body, size_t size, std::string* text,
                      uint32_t maxText = kHttpAnswerMaxBytes);
// The service's side: the head and the LZF data of `text`.
std::string EncodeHttpAnswer(const std::string& text);

// Reads the JSON envelope {"protocol": "N", "result": "..."}: 1 with the protocol (a number
// above 0) and the result text (empty when missing); 1779 when the text is not a JSON object;
// 1778 when the protocol is missing or not above 0, or the result is not a text.
int ReadHttpEnvelope(const char* text, int* protocol, std::string* result);

// The value named `name` in `text`: the name at the very start of the text or right after a
// double quote, followed by a quote and a colon; the value starts three characters after the
// colon and runs to the next double quote or the end. At most 99 bytes are copied into `out`
// (100 bytes, zeroed by the caller); a name that is not found leaves it empty.
void ParseFromString(char* out, const char* text, const char* name);
// A decimal value as the answers give it: an empty or unreadable text gives 0.
int ParseNumber(const char* value);

// The records of a promotional list: up to kHttpRecordMax records of up to kHttpRecordBytes - 1
// characters each.
inline constexpr int kHttpRecordMax = 100;
inline constexpr int kHttpRecordBytes = 1000;
struct HttpRecords {
  char text[kHttpRecordMax][kHttpRecordBytes];
  int count;
};
// Cuts a list into records: line feeds and "]" are dropped, "[" and "{" start a record afresh, a
// backslash and n are dropped, "}" ends a record that is not empty. Characters past a record's
// room are dropped; records past the last are not kept.
void CutHttpRecords(const char* text, HttpRecords* records);
