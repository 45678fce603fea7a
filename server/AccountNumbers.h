// Account numbers: random 64-bit values from the system's generator, never 0.
#pragma once

#include <cstdint>

namespace server {

// A fresh random account number, or 0 when the system's generator fails.
uint64_t RandomAccountNumber();

}  // namespace server
