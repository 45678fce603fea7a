// Splitting semicolon (or "+e/_") separated text into list data. The text comes from files and
// from the cloud save, so every buffer is bounded: long tokens are cut, nothing is written past
// an entry, a work buffer or the text.
#include "data/ListData.h"

#include <cstring>

#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "engine/Log.h"

_LISTDATA g_UnitName;
_LISTDATA g_ItemName;

namespace {

constexpr int kListFileBytes = 1024;    // a list file holds at most this much
constexpr int kFileTokenChars = 99;     // an entry read from a file: a 100-byte token buffer
constexpr int kMemoryTokenChars = 511;  // an entry parsed from memory: a 512-byte token buffer
constexpr int kList2TextBytes = 6144;   // the "+e/_" form's work buffer
constexpr char kSeparator2[] = "+e/_";
constexpr int kSeparator2Len = 4;

// Fills `list` by splitting `text` at every ';'. Each entry is zeroed in full and holds at most
// `maxChars` characters of its token; the text after the last ';' is dropped.
void SplitAtSemicolons(_LISTDATA* list, const char* text, int len, int maxChars, const char* source) {
  int separators = 0;
  for (int i = 0; i < len; ++i)
    if (text[i] == ';') ++separators;
  list->count = 0;
  list->entries.reset(separators > 0 ? new char[static_cast<size_t>(separators) * kListEntrySize]()
                                     : nullptr);
  int tokenStart = 0;
  bool reportedLong = false;
  for (int i = 0; i < len; ++i) {
    if (text[i] != ';') continue;
    int tokenLen = i - tokenStart;
    if (tokenLen > maxChars) {
      if (!reportedLong) {
        engine::Log("ListData: entry %d of %s is %d bytes, cut to %d", list->count, source, tokenLen,
                    maxChars);
        reportedLong = true;
      }
      tokenLen = maxChars;
    }
    char* entry = list->entries.get() + static_cast<size_t>(list->count) * kListEntrySize;
    std::memcpy(entry, text + tokenStart, static_cast<size_t>(tokenLen));
    ++list->count;
    tokenStart = i + 1;
  }
}

}  // namespace

const char* GetListEntry(const _LISTDATA* list, int i) {
  if (list == nullptr || list->entries == nullptr || i < 0 || i >= list->count) return "";
  return list->entries.get() + static_cast<size_t>(i) * kListEntrySize;
}

void CUtil::LoadListData(_LISTDATA* list, const char* fileName) {
  if (list == nullptr) return;
  DataFileCtrl file;
  file.Open(fileName);
  LoadListData(list, &file);
  file.Close();
}

void CUtil::LoadListData(_LISTDATA* list, DataFileCtrl* file) {
  if (list == nullptr) return;
  char work[kListFileBytes];
  int len = 0;
  if (file != nullptr) {
    const uint32_t left = file->GetSize() - file->GetPosition();
    if (left > static_cast<uint32_t>(kListFileBytes))
      engine::Log("ListData: list file of %u bytes, only the first %d are read", left, kListFileBytes);
    len = left > static_cast<uint32_t>(kListFileBytes) ? kListFileBytes : static_cast<int>(left);
    file->Read(work, len);
  }
  SplitAtSemicolons(list, work, len, kFileTokenChars, "a list file");
}

void CUtil::ParseListData(_LISTDATA* list, const char* text, int len) {
  if (list == nullptr) return;
  if (text == nullptr)
    len = 0;
  else if (len == -1)
    len = static_cast<int>(std::strlen(text));
  if (len < 0) len = 0;
  SplitAtSemicolons(list, text, len, kMemoryTokenChars, "a text");
}

void CUtil::ParseListData2(_LISTDATA* list, const char* text, int len) {
  if (list == nullptr) return;
  if (text == nullptr)
    len = 0;
  else if (len == -1)
    len = static_cast<int>(strnlen(text, kList2TextBytes + 1));
  if (len < 0) len = 0;
  if (len > kList2TextBytes) {
    engine::Log("ListData: text of %d bytes, only the first %d are read", len, kList2TextBytes);
    len = kList2TextBytes;
  }
  auto isSeparator = [&](int i) { return std::memcmp(text + i, kSeparator2, kSeparator2Len) == 0; };
  int separators = 0;
  for (int i = 0; i + kSeparator2Len <= len; ++i)
    if (isSeparator(i)) ++separators;
  list->count = 0;
  list->entries.reset(separators > 0 ? new char[static_cast<size_t>(separators) * kListEntrySize]()
                                     : nullptr);
  // The scan stops four bytes before the end, so a text that does not end with the separator
  // loses its last three bytes; the stored save strings always end with one.
  int tokenLen = 0;
  bool reportedLong = false;
  char* entry = list->entries.get();
  for (int i = 0; i + kSeparator2Len <= len; ++i) {
    if (isSeparator(i)) {
      if (list->count < separators) {
        ++list->count;
        entry = list->entries.get() + static_cast<size_t>(list->count) * kListEntrySize;
      }
      tokenLen = 0;
      i += kSeparator2Len - 1;
      continue;
    }
    if (list->count >= separators) continue;  // the tail after the last separator is dropped
    if (tokenLen < kMemoryTokenChars) {
      entry[tokenLen++] = text[i];
    } else if (!reportedLong) {
      engine::Log("ListData: entry %d of a text is longer than %d bytes, cut", list->count,
                  kMemoryTokenChars);
      reportedLong = true;
    }
  }
}

void CUtil::ParseListFree(_LISTDATA* list) {
  if (list == nullptr) return;
  list->entries.reset();
}
