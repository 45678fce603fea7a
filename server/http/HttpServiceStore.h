// The HTTP service's accounts: one service account number per "Account" text, kept in SQLite
// (WAL, a schema version, prepared statements, one transaction per lookup). Thread-safe: the
// service answers on several threads.
#pragma once

#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class HttpServiceStore {
 public:
  HttpServiceStore() = default;
  ~HttpServiceStore();
  HttpServiceStore(const HttpServiceStore&) = delete;
  HttpServiceStore& operator=(const HttpServiceStore&) = delete;

  // Opens or creates the store at `path` (":memory:" for none on disk). False with a message.
  bool Open(const std::string& path, std::string* error);
  // The account number of `account`, made on its first request; numbers start at 1 and are never
  // reused. -1 when the store cannot answer.
  int AccountNumber(const std::string& account);

 private:
  void Close();

  std::mutex m_mutex;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_select = nullptr;
};
