// The table of queue keys, request codes and answer codes.
#include "proto/Messages.h"

namespace proto {

namespace {

// Translates a queue key into the code sent and the answer awaited, by scanning one constant table
// from the top. Key and request agree in every row but one: key 3028 goes out as 3059 and is
// completed by 4059, so the two lookups are not interchangeable. Both return pointers into this
// table, which stay valid for the whole run. The answer check keeps its own list, so a new row
// here does not change it.
constexpr RequestInfo kRequests[] = {
    {3000, 3000, 4000, 0}, {3001, 3001, 4001, 0}, {3002, 3002, 4002, 0}, {3004, 3004, 4004, 0},
    {3008, 3008, 4008, 0}, {3016, 3016, 4016, 0}, {3017, 3017, 4017, 0}, {3018, 3018, 4018, 0},
    {3019, 3019, 4019, 0}, {3020, 3020, 4020, 0}, {3021, 3021, 4021, 1}, {3022, 3022, 4022, 0},
    {3023, 3023, 4023, 1}, {3024, 3024, 4024, 0}, {3025, 3025, 4025, 0}, {3027, 3027, 4027, 0},
    {3028, 3059, 4059, 0}, {3029, 3029, 4029, 1}, {3030, 3030, 4030, 0}, {3031, 3031, 4031, 1},
    {3033, 3033, 4033, 2}, {3034, 3034, 4034, 1}, {3035, 3035, 4035, 0}, {3036, 3036, 4036, 0},
    {3037, 3037, 4037, 2}, {3038, 3038, 4038, 0}, {3039, 3039, 4039, 0}, {3040, 3040, 4040, 3},
    {3041, 3041, 4041, 2}, {3042, 3042, 4042, 1}, {3043, 3043, 4043, 0}, {3044, 3044, 4044, 0},
    {3045, 3045, 4045, 1}, {3046, 3046, 4046, 0}, {3047, 3047, 4047, 0}, {3048, 3048, 4048, 3},
    {3049, 3049, 4049, 3}, {3050, 3050, 4050, 1}, {3051, 3051, 4051, 0}, {3052, 3052, 4052, 0},
    {3053, 3053, 4053, 1}, {3054, 3054, 4054, 0}, {3055, 3055, 4055, 0}, {3056, 3056, kNoAnswer, 0},
    {3057, 3057, 4057, 0},
};

}  // namespace

const RequestInfo* FindRequest(int32_t key) {
  for (const RequestInfo& r : kRequests)
    if (r.key == key) return &r;
  return nullptr;
}

// Code 3059 yields the row keyed 3028, while 3028 itself yields nullptr.
const RequestInfo* FindRequestCode(int32_t code) {
  for (const RequestInfo& r : kRequests)
    if (r.request == code) return &r;
  return nullptr;
}

bool IsHandledAnswer(int32_t code) {
  if (code < kAnswerFirst || code > kAnswerLast) return false;
  switch (code) {
    // 4028 belongs here because key 3028 is answered by 4059, and 4056 because request 3056 has no
    // answer.
    case 4005:
    case 4006:
    case 4009:
    case 4026:
    case 4028:
    case 4032:
    case 4056:
    case 4058:
      return false;
    default:
      return true;
  }
}

}  // namespace proto
