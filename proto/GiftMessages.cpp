// The byte layouts of the mail-box and SP-box records, every text terminated at its field's end.
#include "proto/GiftMessages.h"

#include <cstring>

#include "proto/AccountMessages.h"

namespace proto {

// Writes and reads the gift records of both boxes, which share four ints and a text at offset 16;
// the caller passes the text size that tells them apart. Reward codes are mapped separately.
void WriteGiftRecord(uint8_t* record, const GiftValues& v, size_t textSize) {
  PutI32(record, 0, v.id);
  PutI32(record, 4, v.code);
  PutI32(record, 8, v.age);
  PutI32(record, 12, v.amount);
  std::memset(record + kGiftTextAt, 0, textSize);
  const size_t n = FieldTextLength(reinterpret_cast<const uint8_t*>(v.text), sizeof v.text);
  // With a 100-byte field a 150-character text is cut to 99, so the last zeroed byte ends it.
  std::memcpy(record + kGiftTextAt, v.text, n < textSize ? n : textSize - 1);
}

void ReadGiftRecord(const uint8_t* record, size_t textSize, GiftValues* v) {
  v->id = GetI32(record, 0);
  v->code = GetI32(record, 4);
  v->age = GetI32(record, 8);
  v->amount = GetI32(record, 12);
  std::memset(v->text, 0, sizeof v->text);
  // A 400-byte field may be taken whole, since v->text has 401 bytes.
  const size_t cap = textSize < sizeof v->text ? textSize : sizeof v->text - 1;
  std::memcpy(v->text, record + kGiftTextAt, FieldTextLength(record + kGiftTextAt, cap));
}

int32_t ClientRewardCode(int32_t serverCode) {
  if (serverCode == kServerRewardDiamond) return kRewardDiamond;
  if (serverCode == kServerRewardGold) return kRewardGold;
  return serverCode;
}

}  // namespace proto
