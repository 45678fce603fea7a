// The language file ("text/kor.lan" or "text/eng.lan"): numbered UTF-8 texts, found by their
// position in the file, read once at start-up.
#include <cstring>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "render/Font.h"

namespace {

constexpr uint32_t kLanCountBytes = 4;
constexpr uint32_t kEntryHeadBytes = 8;  // id and length

}  // namespace

void LanguageTable::Clear() {
  m_Bytes.clear();
  m_Offset.clear();
}

const char* LanguageTable::Get(int id) const {
  if (id <= 0 || id > GetCount()) return "";
  return m_Bytes.data() + m_Offset[id - 1];
}

int LanguageTable::Read(DataFileCtrl& file) {
  Clear();
  const uint32_t size = file.GetSize();
  if (size < kLanCountBytes) return 0;
  const int count = file.ReadInt();
  if (count < 0) {
    engine::Log("language file: negative text count %d", count);
    return 0;
  }
  // Reserve only what the file can hold, whatever its count says.
  const uint32_t room = (size - kLanCountBytes) / kEntryHeadBytes;
  m_Offset.reserve(static_cast<uint32_t>(count) < room ? count : room);
  for (int k = 0; k < count; ++k) {
    if (size - file.GetPosition() < kEntryHeadBytes) {
      engine::Log("language file: ends before text %d of %d", k + 1, count);
      break;
    }
    file.ReadInt();  // the id repeats the text's number; look-up goes by position
    const int length = file.ReadInt();
    if (length < 0) {
      engine::Log("language file: text %d has length %d; the rest cannot be followed", k + 1, length);
      break;
    }
    if (static_cast<uint32_t>(length) > size - file.GetPosition()) {
      engine::Log("language file: text %d runs past the end", k + 1);
      break;
    }
    const uint32_t offset = static_cast<uint32_t>(m_Bytes.size());
    m_Offset.push_back(offset);
    if (length > kTextBytesMax) {
      // Too long for a text: it keeps its number with an empty text, and the next entry still
      // starts where it should.
      engine::Log("language file: text %d has %d bytes, more than %d", k + 1, length, kTextBytesMax);
      char skip[256];
      for (int left = length; left > 0; left -= static_cast<int>(sizeof(skip)))
        file.Read(skip, left < static_cast<int>(sizeof(skip)) ? left : static_cast<int>(sizeof(skip)));
      m_Bytes.push_back('\0');
      continue;
    }
    m_Bytes.resize(offset + length + 1);
    if (length > 0) file.Read(m_Bytes.data() + offset, length);
    m_Bytes[offset + length] = '\0';
  }
  return GetCount();
}

void Font::LoadTextFiled(const char* path) {
  DataFileCtrl file;
  if (!file.Open(path)) {
    m_Texts.Clear();
    return;
  }
  m_Texts.Read(file);
  file.Close();
}
