// SP generation: the points the account regained on the server's clock since it last counted.
#include <ctime>

#include "proto/AccountMessages.h"
#include "proto/CommerceMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

void HandleGenSP(Request& r) {
  int32_t sp = 0, next = proto::kSpSecondsPerPoint;
  const bool ok = r.store.GenerateSp(r.account, proto::kSpSecondsPerPoint,
                                     static_cast<int64_t>(std::time(nullptr)), &sp, &next);
  if (!ok) Log("GenSP: account %016llx: SP not counted", static_cast<unsigned long long>(r.account));
  uint8_t* body = r.Answer(proto::kCodeGenSP + proto::kAnswerOffset, proto::kGenSpAnswerSize);
  proto::PutI32(body, 0, ok ? 1 : 0);
  proto::PutI32(body, 4, sp);
  proto::PutI32(body, 8, next);
}

}  // namespace server
