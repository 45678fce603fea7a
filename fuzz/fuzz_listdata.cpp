// Fuzzes the three list-data splitters: the first byte picks the list file form, the text form
// with a length, the text form up to its NUL or the "+e/_" form; the rest is the text. Every
// entry must end inside its 512 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

int Count(const char* text, size_t len, const char* sep) {
  const size_t sepLen = std::strlen(sep);
  int n = 0;
  for (size_t i = 0; i + sepLen <= len; ++i)
    if (std::memcmp(text + i, sep, sepLen) == 0) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  const int form = size > 0 ? bytes[0] % 4 : 0;
  const char* text = size > 1 ? reinterpret_cast<const char*>(bytes + 1) : "";
  const size_t len = size > 1 ? size - 1 : 0;

  _LISTDATA list;
  int most = 0;  // the count can never exceed the separators in the part that was read
  switch (form) {
    case 0: {
      DataFileCtrl file;
      file.OpenMemory(bytes + (size > 0 ? 1 : 0), len, false);
      CUtil::LoadListData(&list, &file);
      most = Count(text, len < 1024 ? len : 1024, ";");
      break;
    }
    case 1:
      CUtil::ParseListData(&list, text, static_cast<int>(len));
      most = Count(text, len, ";");
      break;
    case 2: {
      std::vector<char> terminated(text, text + len);
      terminated.push_back('\0');
      CUtil::ParseListData(&list, terminated.data(), -1);
      most = Count(text, strnlen(terminated.data(), len), ";");
      break;
    }
    default:
      CUtil::ParseListData2(&list, text, static_cast<int>(len));
      most = Count(text, len < 6144 ? len : 6144, "+e/_");
      break;
  }
  Check(list.count >= 0 && list.count <= most);
  for (int i = 0; i < list.count; ++i) {
    const char* entry = GetListEntry(&list, i);
    Check(memchr(entry, '\0', kListEntrySize) != nullptr);
  }
  Check(*GetListEntry(&list, list.count) == '\0');
  CUtil::ParseListFree(&list);
  Check(list.entries == nullptr);
  return 0;
}
