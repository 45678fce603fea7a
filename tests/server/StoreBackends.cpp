// The test databases of both back ends: the cluster's URI, a schema per test, and its removal.
#include "StoreBackends.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>

#include "server/PgStore.h"

namespace servertest {

// Chooses a store back end for the running test and gives it a database of its own. The choice
// travels through the test's name: the suffix written here is read back later to find the back
// end. SQLite needs only a file path, while PostgreSQL gets a newly created schema, whose name
// then also labels the connections made for the test. A non-empty schema name means there is
// something to drop at destruction.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

std::string PostgresUrl(std::string* why) {
  // An environment variable set to an empty string counts as unset, and the file is tried next.
  if (const char* env = std::getenv("EV_TEST_POSTGRES"); env != nullptr && *env != '\0') return env;
  std::ifstream in(EV_PG_URL_FILE);
  std::string url;
  if (in && std::getline(in, url) && !url.empty()) return url;
  *why = "PostgreSQL tests skipped: no test cluster (EV_TEST_POSTGRES unset and no " EV_PG_URL_FILE
         "; tests/pg/cluster.sh start runs one)";
  return {};
}

Backend CurrentBackend() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr || info->value_param() == nullptr) return Backend::kSqlite;
  // The instance's name ends in the back end's (BackendName).
  const std::string name = info->name();
  const std::string suffix = "/Postgres";
  // A name such as "Case/Postgres" matches and "Case/Sqlite" does not. The size test comes first
  // so the subtraction cannot wrap below zero.
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
             ? Backend::kPostgres
             : Backend::kSqlite;
}

namespace {

bool Exec(const std::string& url, const std::string& sql, std::string* error) {
  PGconn* c = PQconnectdb(url.c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    // Discards server notices, which libpq would otherwise print to standard error.
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    // Statements without rows report the first status, queries such as SELECT the second.
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok && error != nullptr) *error = PQresultErrorMessage(r);
    PQclear(r);
  } else if (error != nullptr) {
    *error = PQerrorMessage(c);
  }
  // Needed after a failed connection too, since libpq still allocates the object.
  PQfinish(c);
  return ok;
}

}  // namespace

bool TestDatabase::Make(Backend backend, const std::string& dir, std::string* skip) {
  if (backend == Backend::kSqlite) {
    m_Db = dir + "/server.db";
    return true;
  }
  m_Url = PostgresUrl(skip);
  if (m_Url.empty()) return false;
  static std::atomic<int> made{0};
  std::random_device rd;
  // The process id separates concurrent test programs, the counter separates databases within one,
  // and the random part guards against a reused id. Process 4242 might get "t4242_0_777", valid as
  // an unquoted identifier.
  m_Schema =
      "t" + std::to_string(getpid()) + "_" + std::to_string(made++) + "_" + std::to_string(rd() % 100000);
  std::string error;
  if (!Exec(m_Url, "CREATE SCHEMA " + m_Schema, &error)) {
    ADD_FAILURE() << "the test cluster " << server::RedactConnection(m_Url) << " cannot be used: " << error;
    // Cleared so the destructor does not try to drop a schema that was never created.
    m_Schema.clear();
    return false;
  }
  // The parameters join an existing query with "&" or start one with "?". "%3D" is an encoded "=",
  // so the session starts with -csearch_path set to the schema and unqualified table names resolve
  // there.
  m_Db = m_Url + (m_Url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + m_Schema +
         "&application_name=" + m_Schema;
  return true;
}

bool TestDatabase::PgExec(const std::string& sql, std::string* error) const {
  return !m_Schema.empty() && Exec(m_Db, sql, error);
}

std::vector<std::string> TestDatabase::PgRows(const std::string& sql) const {
  std::vector<std::string> rows;
  PGconn* c = PQconnectdb(m_Db.c_str());
  if (PQstatus(c) == CONNECTION_OK) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
      for (int i = 0; i < PQntuples(r); ++i) {
        std::string row;
        // Columns 7 and "x" become "7.x"; a NULL reads as empty text.
        for (int j = 0; j < PQnfields(r); ++j) row += (j > 0 ? "." : "") + std::string(PQgetvalue(r, i, j));
        rows.push_back(row);
      }
    PQclear(r);
  }
  PQfinish(c);
  return rows;
}

bool TestDatabase::PgDropConnections() const {
  // Connects through the plain URI, so this session lacks the schema's application name and does
  // not terminate itself.
  return !m_Schema.empty() &&
         Exec(m_Url,
              "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + m_Schema +
                  "'",
              nullptr);
}

TestDatabase::~TestDatabase() {
  // PostgreSQL refuses to drop a schema that still holds objects unless CASCADE is given.
  if (!m_Schema.empty()) Exec(m_Url, "DROP SCHEMA " + m_Schema + " CASCADE", nullptr);
}

}  // namespace servertest
