// The item table reader: count, then per item its numbers and two length-prefixed texts.
#include "data/ItemTable.h"

#include <algorithm>
#include <cstring>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"

namespace {

// Skips `len` bytes that were not wanted, through a small scratch buffer (the reader never seeks).
void Skip(DataFileCtrl& file, int len) {
  char scratch[256];
  while (len > 0) {
    const int step = std::min(len, static_cast<int>(sizeof scratch));
    file.Read(scratch, step);
    len -= step;
  }
}

// Reads a length-prefixed text into `dst` (zero-filled, `cap` bytes with its NUL). False when the
// file ends inside the text.
bool ReadText(DataFileCtrl& file, char* dst, int cap, int index, const char* what, bool* reported) {
  std::memset(dst, 0, static_cast<size_t>(cap));
  // ReadShort would return 0 for a missing length, which would pass for an empty text.
  if (file.GetRemaining() < 2) return false;
  int len = file.ReadShort();
  if (len < 0) {
    if (!*reported) engine::Log("item table: item %d has a %s length of %d; read as empty", index, what, len);
    *reported = true;
    // Only the two length bytes are consumed then, so the next field is read from directly behind
    // them.
    len = 0;
  }
  if (static_cast<uint32_t>(len) > file.GetRemaining()) return false;
  // The last byte stays zero from the memset and ends the text: a 250-byte description with a cap
  // of 200 keeps 199 bytes and skips 51.
  const int kept = std::min(len, cap - 1);
  if (kept < len && !*reported) {
    engine::Log("item table: %s of item %d is %d bytes; kept %d", what, index, len, kept);
    *reported = true;
  }
  file.Read(dst, kept);
  Skip(file, len - kept);
  return true;
}

}  // namespace

int ReadItemTable(DataFileCtrl& file, std::vector<_ITEMDATA>* out) {
  out->clear();
  int count = file.ReadInt();
  // An upper bound, since texts only make records longer: 680 bytes left allow at most 10 records
  // of 68 bytes. It also bounds the reserve below, so a damaged count cannot ask for huge memory.
  const int fits =
      static_cast<int>(std::min<uint32_t>(file.GetRemaining() / kItemRecordMinBytes, kItemTableMax));
  if (count < 0 || count > fits) {
    engine::Log("item table: count %d does not fit the file; reading at most %d", count, fits);
    count = std::clamp(count, 0, fits);
  }
  out->reserve(static_cast<size_t>(count));
  // Shared by all items, so only the first text repair in the table is logged.
  bool reported = false;
  for (int i = 0; i < count; ++i) {
    // Checked again per record because the texts of earlier items may have used up the bytes the
    // count relied on. Once it passes, all the number reads below fit.
    if (file.GetRemaining() < static_cast<uint32_t>(kItemRecordMinBytes)) {
      engine::Log("item table: the file ends inside item %d; %d items kept", i, i);
      break;
    }
    _ITEMDATA item = {};
    // The order of these pointers is the order of the values in the file; moving one would shift
    // values into the wrong fields. The texts come last in the file although they lead the struct.
    int16_t* shorts[] = {&item.code,       &item.gradeRoll, &item.weaponKind, &item.look,
                         &item.kind,       &item.equipPos,  &item.dropClass,  &item.kept1,
                         &item.optionBase, &item.kept3,     &item.kept4};
    for (int16_t* s : shorts) *s = static_cast<int16_t>(file.ReadShort());
    int32_t* ints[] = {&item.attack, &item.defence, &item.hp, &item.stat3, &item.kept32[0], &item.kept32[1]};
    for (int32_t* v : ints) *v = file.ReadInt();
    for (int16_t& s : item.kept16) s = static_cast<int16_t>(file.ReadShort());
    item.keptLast = static_cast<int16_t>(file.ReadShort());
    // The name must be read before the description, and a cut name stops the test there. The item
    // is still local, so a partial record never reaches the output.
    if (!ReadText(file, item.name, kItemNameSize, i, "name", &reported) ||
        !ReadText(file, item.description, kItemDescriptionSize, i, "description", &reported)) {
      engine::Log("item table: the file ends inside the texts of item %d; %d items kept", i, i);
      break;
    }
    out->push_back(item);
  }
  return static_cast<int>(out->size());
}
