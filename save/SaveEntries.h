// The semicolon texts of the progress files: a writer of decimal numbers into a bounded buffer,
// and a reader that splits a text into its numbers without allocating.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest layout (the inventory file); later entries are counted but not kept.
inline constexpr int kSaveEntriesMax = 12768;

class SaveTextWriter {
 public:
  SaveTextWriter(char* buffer, size_t capacity) : m_Buffer(buffer), m_Capacity(capacity) {}
  // Appends the number and its ';'. A text that would not fit sets the overflow and stops.
  void Put(int64_t value);
  size_t Length() const { return m_Length; }
  bool Overflow() const { return m_Overflow; }

 private:
  char* m_Buffer;
  size_t m_Capacity;
  size_t m_Length = 0;
  bool m_Overflow = false;
};

struct SaveEntries {
  // Entries in the text: one per ';' (text after the last one is not an entry).
  int count = 0;
  int64_t value[kSaveEntriesMax];
  // Entry k, or 0 outside what was read.
  int64_t Get(int k) const { return k >= 0 && k < count && k < kSaveEntriesMax ? value[k] : 0; }
  // Entry k as a 32-bit number (the low half, as a 32-bit field would hold it).
  int32_t Int(int k) const { return static_cast<int32_t>(Get(k)); }
};

// Splits the text at its semicolons. A number that does not parse reads as 0; one beyond the
// 64-bit range is held at its end.
void ParseSaveEntries(const char* text, size_t size, SaveEntries* out);
