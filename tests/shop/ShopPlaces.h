// The shop's places the lobby's shop tests touch: the first card and the step to the next, the
// confirm button and the reveal's OK.
#pragma once

namespace lobbytest {

inline constexpr int kCardX0 = 117, kCardDx = 180, kCardY = 265;
inline constexpr int kConfirmX = 300, kConfirmY = 350;
inline constexpr int kRevealOkX = 606, kRevealOkY = 387;

}  // namespace lobbytest
