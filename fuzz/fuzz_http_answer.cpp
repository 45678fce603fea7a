// Fuzzes the reading of an HTTP service answer as the controller does it: the 8-byte head and
// the LZF text, the JSON envelope, the named values of the account answer, and the record cutter
// with the named values of every promotional record. Values stay within their 99 bytes, records
// within their room.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "proto/HttpAnswer.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  std::string text;
  if (!DecodeHttpAnswer(data, size, &text)) {
    Check(text.empty());
    return 0;
  }
  int protocol = 0;
  std::string result;
  if (ReadHttpEnvelope(text.c_str(), &protocol, &result) != 1) return 0;
  Check(protocol > 0);
  for (const char* name : {"Result", "UID", "Account", "nVer"}) {
    char value[100] = {};
    ParseFromString(value, result.c_str(), name);
    Check(std::strlen(value) <= 99);
    ParseNumber(value);
  }
  static auto records = std::make_unique<HttpRecords>();
  CutHttpRecords(result.c_str(), records.get());
  Check(records->count >= 0 && records->count <= kHttpRecordMax);
  for (int k = 0; k < records->count; ++k) {
    Check(records->text[k][kHttpRecordBytes - 1] == '\0' && records->text[k][0] != '\0');
    for (const char* name : {"GameID", "FileName", "Addr"}) {
      char value[100] = {};
      ParseFromString(value, records->text[k], name);
      Check(std::strlen(value) <= 99);
    }
  }
  return 0;
}
