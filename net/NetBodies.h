// Small helpers the account and progress senders and handlers share: the account number as one
// value, the guarded-number store, and the unit table's size.
#pragma once

#include <cstdint>
#include <cstring>

#include "data/CEncryption.h"
#include "data/ListData.h"
#include "net/NetGlobals.h"

namespace netbody {

inline uint64_t CurrentAccount() {
  uint64_t id = 0;
  std::memcpy(&id, g_UserID, sizeof id);
  return id;
}

inline void SetAccount(uint64_t id) {
  std::memcpy(g_UserID, &id, sizeof id);
}

// The guarded numbers are read and written through g_Enc; one stands in before start-up made it.
inline CEncryption& Enc() {
  static CEncryption standIn;
  return g_Enc != nullptr ? *g_Enc : standIn;
}

// A hero id the unit table knows.
inline bool KnownHero(int hero) {
  return hero >= 0 && hero < g_UnitName.count;
}

}  // namespace netbody
