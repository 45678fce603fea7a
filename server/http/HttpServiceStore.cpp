// The HTTP service's account store on SQLite.
#include "server/http/HttpServiceStore.h"

#include <sqlite3.h>

namespace {

// Maps account texts to stable numbers in SQLite. Open checks the version that the service's own
// tables carry, creates them if they are absent and prepares the two statements AccountNumber
// reuses. One mutex guards the handle and both statements, so a lookup waits while another thread
// opens the store or asks for a number. Close takes no lock itself, because Open calls it with the
// mutex already held.
constexpr int kSchemaVersion = 1;

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : "SQLite error";
  sqlite3_free(message);
  return false;
}

}  // namespace

HttpServiceStore::~HttpServiceStore() {
  Close();
}

// Statements go before the handle, since sqlite3_close refuses while one is unfinalized.
// Finalizing null does nothing, so a half-opened store is released the same way.
void HttpServiceStore::Close() {
  sqlite3_finalize(m_insert);
  sqlite3_finalize(m_select);
  m_insert = m_select = nullptr;
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

bool HttpServiceStore::Open(const std::string& path, std::string* error) {
  std::lock_guard lock(m_mutex);
  Close();
  // A failed open can still yield a handle: its message is read first, then Close frees it.
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    *error = "cannot open the service store " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "no memory");
    Close();
    return false;
  }
  sqlite3_busy_timeout(m_db, 2000);
  // The game server may keep its tables in the same file and its schema in user_version: the
  // service's tables carry their own version instead.
  int current = 0;
  sqlite3_stmt* version = nullptr;
  // In a new file the table is missing, the prepare fails and current stays 0.
  if (sqlite3_prepare_v2(m_db, "SELECT version FROM service_schema", -1, &version, nullptr) == SQLITE_OK &&
      sqlite3_step(version) == SQLITE_ROW)
    current = sqlite3_column_int(version, 0);
  sqlite3_finalize(version);
  if (current > kSchemaVersion) {
    *error = "the service tables of " + path + " are of a newer schema (" + std::to_string(current) + ")";
    Close();
    return false;
  }
  const bool ok =
      Exec(m_db, "PRAGMA journal_mode=WAL", error) &&
      Exec(m_db,
           "CREATE TABLE IF NOT EXISTS service_accounts ("
           " uid INTEGER PRIMARY KEY AUTOINCREMENT,"
           " account TEXT NOT NULL UNIQUE,"
           " created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
           "CREATE TABLE IF NOT EXISTS service_schema (version INTEGER NOT NULL);"
           "INSERT INTO service_schema(version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM service_schema);",
           error) &&
      sqlite3_prepare_v2(m_db, "INSERT OR IGNORE INTO service_accounts(account) VALUES (?1)", -1, &m_insert,
                         nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(m_db, "SELECT uid FROM service_accounts WHERE account = ?1", -1, &m_select,
                         nullptr) == SQLITE_OK;
  if (!ok) {
    // A failing prepare writes no message, unlike Exec, so the text is taken from the handle
    // before Close.
    if (error->empty()) *error = sqlite3_errmsg(m_db);
    Close();
  }
  return ok;
}

int HttpServiceStore::AccountNumber(const std::string& account) {
  std::lock_guard lock(m_mutex);
  if (!m_db) return -1;
  std::string ignored;
  // Takes the write lock up front, waiting up to about two seconds on a busy file.
  if (!Exec(m_db, "BEGIN IMMEDIATE", &ignored)) return -1;
  int uid = -1;
  sqlite3_bind_text(m_insert, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
  // An account already present also ends in SQLITE_DONE, with no row added: the first text in a
  // new store gets 1, and asking again finds 1.
  const bool inserted = sqlite3_step(m_insert) == SQLITE_DONE;
  sqlite3_reset(m_insert);
  sqlite3_bind_text(m_select, 1, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
  if (inserted && sqlite3_step(m_select) == SQLITE_ROW) uid = sqlite3_column_int(m_select, 0);
  sqlite3_reset(m_select);
  // A failed COMMIT is rolled back too, or the connection could stay inside the transaction and
  // refuse the next BEGIN.
  if (uid < 0 || !Exec(m_db, "COMMIT", &ignored)) {
    Exec(m_db, "ROLLBACK", &ignored);
    return -1;
  }
  return uid;
}
