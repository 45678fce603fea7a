// The two store back ends the server tests run on: SQLite always, PostgreSQL when a test cluster
// is there (tests/pg/cluster.sh). A fresh database per test: a file in the test's folder, or a
// schema of its own in the cluster, dropped afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servertest {

enum class Backend { kSqlite, kPostgres };

inline const auto kBackends = ::testing::Values(Backend::kSqlite, Backend::kPostgres);
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// The test cluster's URI: $EV_TEST_POSTGRES, else the file tests/pg/cluster.sh writes. Empty,
// with `why` set, when there is none.
std::string PostgresUrl(std::string* why);

// The backend of the running test: its parameter, or SQLite in a test that has none.
Backend CurrentBackend();

class TestDatabase {
 public:
  TestDatabase() = default;
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // A new empty database of `backend` (a SQLite file under `dir`). False with `skip` set when
  // PostgreSQL is not available; a configured cluster that cannot be reached is a failure.
  bool Make(Backend backend, const std::string& dir, std::string* skip);
  // What --db takes: the file, or the URI with the test's schema on its search path.
  const std::string& Db() const { return m_Db; }
  // Runs SQL text of the test's own on the PostgreSQL database (schema set); false on error.
  bool PgExec(const std::string& sql, std::string* error = nullptr) const;
  // The rows of a query, each row's columns joined with '.'.
  std::vector<std::string> PgRows(const std::string& sql) const;
  // Ends the server connections of this test's database (application_name is the schema).
  bool PgDropConnections() const;

 private:
  std::string m_Db;
  std::string m_Url;
  std::string m_Schema;
};

}  // namespace servertest

// Skips the test, with its reason, when the backend it asks for is missing.
#define EV_MAKE_TEST_DATABASE(database, backend, dir)     \
  do {                                                    \
    std::string evSkipWhy;                                \
    if (!(database).Make((backend), (dir), &evSkipWhy)) { \
      if (::testing::Test::HasFailure()) return;          \
      GTEST_SKIP() << evSkipWhy;                          \
    }                                                     \
  } while (0)
