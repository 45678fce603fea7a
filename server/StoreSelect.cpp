// Opens the SQLite or the PostgreSQL store for a --db value.
#include "server/StoreSelect.h"

#include "server/PgStore.h"
#include "server/SqliteStore.h"

namespace server {

// Each branch opens its store in a local owner and moves it into `out` only after success, so a
// failed open leaves `out` unchanged. `connections` has no effect on SQLite.
bool OpenGameStore(const std::string& db, int connections, OpenedStore* out, std::string* error) {
  if (IsPostgresConnection(db)) {
    auto pg = std::make_unique<PgStore>();
    PgSettings settings;
    settings.conninfo = db;
    settings.connections = connections;
    if (!pg->Open(settings, error)) return false;
    out->schemaVersion = pg->SchemaVersion();
    out->where = RedactConnection(db);
    out->store = std::move(pg);
    return true;
  }
  auto sqlite = std::make_unique<SqliteStore>();
  if (!sqlite->Open(db, error)) return false;
  // Read before the move below, which leaves `sqlite` null.
  out->schemaVersion = sqlite->SchemaVersion();
  out->where = db;
  out->store = std::move(sqlite);
  return true;
}

}  // namespace server
