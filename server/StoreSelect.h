// Which back end a --db value names: a postgresql:// URI opens the PostgreSQL store, anything
// else is a SQLite file.
#pragma once

#include <memory>
#include <string>

#include "server/GameStore.h"

namespace server {

struct OpenedStore {
  std::unique_ptr<IGameStore> store;
  int schemaVersion = -1;
  std::string where;  // for the log: the file, or the connection string without its password
};

// Opens the store `db` names; `connections` bounds the PostgreSQL pool. False with `error` set.
bool OpenGameStore(const std::string& db, int connections, OpenedStore* out, std::string* error);

}  // namespace server
