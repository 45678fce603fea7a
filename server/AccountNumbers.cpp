// Draws account numbers from getrandom(2): unguessable, so knowing one's own number says nothing
// about anyone else's.
#include "server/AccountNumbers.h"

#include <sys/random.h>

namespace server {

uint64_t RandomAccountNumber() {
  for (int attempt = 0; attempt < 4; ++attempt) {
    uint64_t id = 0;
    if (getrandom(&id, sizeof id, 0) == static_cast<ssize_t>(sizeof id) && id != 0) return id;
  }
  return 0;
}

}  // namespace server
