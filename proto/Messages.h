// The game server's message codes and the queue's requests: for every queue key, the request
// code it sends and the answer code that completes it (kNoAnswer when none comes back).
#pragma once

#include <cstdint>

namespace proto {

inline constexpr int32_t kNoAnswer = -1;

// Message codes that the framing itself names.
inline constexpr int32_t kCodeRegistUser = 3000;
inline constexpr int32_t kCodeLoginUser = 3001;
inline constexpr int32_t kCodeJoinChannel = 3002;
inline constexpr int32_t kCodeQuickMatchGame = 3004;
inline constexpr int32_t kCodeLeaveGame = 3007;
inline constexpr int32_t kCodeReadyGame = 3008;
inline constexpr int32_t kCodePlayAlive = 3055;
inline constexpr int32_t kCodeEndLog = 3056;
inline constexpr int32_t kCodeAnswerPlayAlive = 4055;
// Answers are 4000 + n for the request 3000 + n.
inline constexpr int32_t kAnswerFirst = 4000;
inline constexpr int32_t kAnswerLast = 4059;

struct RequestInfo {
  int32_t key;      // the queue key callers register
  int32_t request;  // the code on the wire
  int32_t answer;   // the answer that completes it, or kNoAnswer
  int8_t params;    // how many of the three parameters it reads
};

// The request of queue key `key`, or nullptr for a key the queue does not know.
const RequestInfo* FindRequest(int32_t key);
// The request that goes on the wire as `code`, or nullptr.
const RequestInfo* FindRequestCode(int32_t code);
// True for an answer code that has a handler (4000..4059 except the unused ones).
bool IsHandledAnswer(int32_t code);

}  // namespace proto
