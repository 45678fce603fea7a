// The nickname messages: the check of a typed nickname and its registration, with the rule both
// sides apply to what a nickname may hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace proto {

enum NickCode : int32_t {
  kCodeCheckNick = 3038,
  kCodeRegistNick = 3039,
};

// CheckNick: the nickname field, then 8 zero bytes. RegistNick: account number, nickname field.
inline constexpr int kNickRequestSize = 40;
inline constexpr int kNickFieldBytes = 32;
// The longest nickname that keeps its field's terminator.
inline constexpr int kNickMax = kNickFieldBytes - 1;

// Answers: 1 free (CheckNick) or registered (RegistNick); 0 taken or not a usable nickname.
inline constexpr int32_t kNickAccepted = 1;
inline constexpr int32_t kNickRefused = 0;

// A usable nickname: 1 to kNickMax bytes of well-formed UTF-8 without control characters.
bool ValidNick(const char* nick, size_t length);

}  // namespace proto
