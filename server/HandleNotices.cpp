// The version check with the server's notice, and the operator command query (this server has
// no operator commands waiting, so it always answers "none").
#include <algorithm>
#include <cstring>

#include "proto/AccountMessages.h"
#include "server/MessageTable.h"

namespace server {

void HandleCheckNoti(Request& r) {
  uint8_t* body = r.Answer(proto::kCodeCheckNoti + proto::kAnswerOffset, proto::kNoticeAnswerSize);
  proto::PutI32(body, 0, proto::kNoticeVersionCurrent);
  const size_t n = std::min(r.config.notice.size(), static_cast<size_t>(proto::kNoticeTextSize - 1));
  std::memcpy(body + proto::kNoticeTextAt, r.config.notice.data(), n);
}

void HandleCheckPacket(Request& r) {
  uint8_t* body = r.Answer(proto::kCodeCheckPacket + proto::kAnswerOffset, proto::kCheckPacketSize);
  proto::PutI32(body, 0, 0);
}

}  // namespace server
