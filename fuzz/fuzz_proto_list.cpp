// Fuzzes the count-prefixed list text. The first byte picks the width (1, 2 or 4) and the mode:
// values written with MergeData must read back the same with ParseData; any text read with
// ParseData must stay inside its output bound and take no more than the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "proto/ListText.h"

using fuzzsupport::Check;

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 16;

void RoundTrip(const uint8_t* data, size_t size, int width) {
  const int count = static_cast<int>(size / static_cast<size_t>(width));
  std::vector<char> text(4096, '\0');
  // A leading list, so the one under test starts inside the text.
  const uint8_t lead = 7;
  Check(proto::MergeListText(text.data(), text.size(), &lead, 1, 1) == 2);  // "2;7;"
  const size_t before = std::strlen(text.data());
  const int n = proto::MergeListText(text.data(), text.size(), data, count, width);
  if (n < 0) {
    Check(std::strlen(text.data()) == before);
    return;
  }
  std::vector<uint8_t> out(static_cast<size_t>(count * width) + kGuardBytes, kGuard);
  uint8_t first = 0;
  const proto::ListParse a = proto::ParseListText(&first, 1, text.data(), text.size(), 1);
  Check(a.consumed == static_cast<int>(before) && first == lead);
  const char* rest = text.data() + a.consumed;
  const proto::ListParse r =
      proto::ParseListText(out.data(), static_cast<size_t>(count * width), rest, std::strlen(rest), width);
  Check(!r.malformed);
  Check(r.values == count && r.written == count);
  Check(r.consumed == static_cast<int>(std::strlen(rest)));
  // Bytes come back as they were; wider values as the same numbers.
  Check(std::memcmp(out.data(), data, static_cast<size_t>(count * width)) == 0);
  for (size_t i = 0; i < kGuardBytes; ++i) Check(out[static_cast<size_t>(count * width) + i] == kGuard);
}

void ReadHostile(const uint8_t* data, size_t size, int width, size_t cap) {
  std::vector<uint8_t> out(cap + kGuardBytes, kGuard);
  const char* text = reinterpret_cast<const char*>(data);
  const proto::ListParse r = proto::ParseListText(out.data(), cap, text, size, width);
  Check(r.consumed >= 0 && static_cast<size_t>(r.consumed) <= size);
  Check(static_cast<size_t>(r.written) * static_cast<size_t>(width) <= cap);
  Check(r.written <= r.values);
  if (r.malformed) Check(r.consumed == 0 && (cap == 0 || out[0] == 0));
  for (size_t i = 0; i < kGuardBytes; ++i) Check(out[cap + i] == kGuard);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr int kWidths[] = {1, 2, 4};
  const int width = kWidths[(data[0] & 0x3) % 3];
  if ((data[0] & 0x4) == 0) {
    RoundTrip(data + 1, size - 1, width);
  } else {
    ReadHostile(data + 1, size - 1, width, data[0] >> 3);
  }
  return 0;
}
