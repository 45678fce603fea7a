// The mail box and the SP box: the gifts waiting with their ages, taking one (once, however often
// the request comes), and a mission reward the client puts into its own mail box.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "proto/AccountMessages.h"
#include "proto/GiftMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

// Two helpers carry the mail box and the SP box alike: ListGifts turns the stored gifts into a
// count followed by fixed-size records, and Take lets the store decide whether a gift can still be
// taken. The list and take handlers only choose the box, the answer code and, for lists, the
// sizes, age unit and limit. HandleAddGift writes to the mail box alone, once the amount has
// passed its check.
constexpr int32_t kAnswer = proto::kAnswerOffset;
// AddGift amounts above this are refused: no mission reward comes near it.
constexpr int32_t kAddGiftAmountMax = 1000000;

void ListGifts(Request& r, GiftBox box, int32_t answer, int recordSize, int textSize, int64_t ageUnit,
               int limit) {
  std::vector<StoredGift> gifts;
  // A failed read is answered like an empty box, with a count of 0 and no records.
  if (!r.store.LoadGifts(r.account, box, limit, &gifts)) gifts.clear();
  uint8_t* body = r.Answer(answer, 4 + gifts.size() * static_cast<size_t>(recordSize));
  proto::PutI32(body, 0, static_cast<int32_t>(gifts.size()));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (size_t i = 0; i < gifts.size(); ++i) {
    const StoredGift& g = gifts[i];
    proto::GiftValues v;
    v.id = g.id;
    v.code = g.code;
    v.amount = g.amount;
    // Whole units, rounded down: with a unit of 60, a gift 150 seconds old has age 2. A creation
    // time ahead of the clock gives 0, not a negative age.
    v.age = static_cast<int32_t>(std::clamp<int64_t>((now - g.created) / ageUnit, 0, INT32_MAX));
    // string::copy adds no terminator, so a long text is cut one byte short of the field.
    g.text.copy(v.text, sizeof v.text - 1);
    proto::WriteGiftRecord(body + 4 + i * static_cast<size_t>(recordSize), v, static_cast<size_t>(textSize));
  }
}

void Take(Request& r, GiftBox box, int32_t answer, const char* what) {
  const int32_t gift = proto::GetI32(r.packet.Body(), proto::kAccountIdSize);
  const TakeGiftResult t = r.store.TakeGift(r.account, box, gift);
  if (t == TakeGiftResult::kAlreadyTaken)
    Log("%s: gift %d of account %016llx was taken before; not given again", what, gift,
        static_cast<unsigned long long>(r.account));
  // Only the request that really took the gift gets kGiftTaken; a repeat gets kGiftNotTaken.
  r.Result(answer, t == TakeGiftResult::kTaken ? proto::kGiftTaken : proto::kGiftNotTaken);
}

}  // namespace

void HandleCheckGift(Request& r) {
  ListGifts(r, GiftBox::kMail, proto::kCodeCheckGift + kAnswer, proto::kMailRecordWireSize,
            proto::kMailTextSize, 60, proto::kMailBoxMax);
}

void HandleCheckSPBox(Request& r) {
  ListGifts(r, GiftBox::kSp, proto::kCodeCheckSPBox + kAnswer, proto::kSpRecordWireSize, proto::kSpTextSize,
            1, proto::kSpBoxMax);
}

void HandleRecvGift(Request& r) {
  Take(r, GiftBox::kMail, proto::kCodeRecvGift + kAnswer, "RecvGift");
}

void HandleRecvSP(Request& r) {
  Take(r, GiftBox::kSp, proto::kCodeRecvSP + kAnswer, "RecvSP");
}

void HandleAddGift(Request& r) {
  const uint8_t* body = r.packet.Body();
  const int32_t code = proto::GetI32(body, 8);
  const int32_t amount = proto::GetI32(body, 12);
  const std::string text(reinterpret_cast<const char*>(body + proto::kAddGiftTextAt),
                         proto::FieldTextLength(body + proto::kAddGiftTextAt, proto::kAddGiftTextSize));
  bool kept = false;
  // Zero and negative amounts never reach the store; exactly 1000000 is still accepted.
  if (amount <= 0 || amount > kAddGiftAmountMax) {
    Log("AddGift: amount %d of account %016llx refused", amount, static_cast<unsigned long long>(r.account));
  } else {
    kept = r.store.AddGift(r.account, GiftBox::kMail, code, amount, text, nullptr);
  }
  r.Result(proto::kCodeAddGift + kAnswer, kept ? 1 : 0);
}

}  // namespace server
