// The PostgreSQL store: the connection pool with its bounded reconnect, the transaction runner,
// and the reads and one-transaction writes of every account area.
#include "server/PgStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "server/PgSchema.h"
#include "server/ServerLog.h"

namespace server {

namespace {

int64_t Key(uint64_t id) {
  return static_cast<int64_t>(id);
}

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

// Serialization failures and deadlocks undo the whole transaction; running it again is safe.
bool Retryable(const std::string& sqlstate) {
  return sqlstate == "40001" || sqlstate == "40P01";
}

std::string Trimmed(const char* message) {
  std::string s = message != nullptr ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  for (char& ch : s)
    if (ch == '\n') ch = ' ';
  return s;
}

const char* StatementName(int s) {
  static const auto names = [] {
    std::vector<std::string> v;
    for (int i = 0; i < kPgStatementCount; ++i) v.push_back("ev" + std::to_string(i));
    return v;
  }();
  return names[static_cast<size_t>(s)].c_str();
}

// int32 arrays are kept as little-endian bytes, as in the SQLite store.
template <size_t N>
struct IntBytes {
  uint8_t bytes[N * 4];
  explicit IntBytes(const int32_t* v) {
    for (size_t i = 0; i < N; ++i) proto::PutI32(bytes, 4 * i, v[i]);
  }
};

}  // namespace

class PgStore::Conn {
 public:
  ~Conn() {
    if (pg != nullptr) PQfinish(pg);
  }
  bool Broken() const { return pg == nullptr || PQstatus(pg) != CONNECTION_OK; }

  PGconn* pg = nullptr;
  bool prepared = false;
  std::string lastState;  // SQLSTATE of the last statement that failed
  std::string lastError;
};

// One prepared statement: parameters in order ($1, $2, ...), integers and texts in text form,
// bytes in binary form; results always in binary form.
class PgStore::Query {
 public:
  Query(Conn& c, int statement) : m_C(c), m_S(statement) {}
  ~Query() {
    if (m_R != nullptr) PQclear(m_R);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Int(int64_t v) {
    m_Values.push_back(std::to_string(v));
    m_Formats.push_back(0);
    return *this;
  }
  Query& Bytes(const void* p, size_t n) {
    m_Values.emplace_back(static_cast<const char*>(p), n);
    m_Formats.push_back(1);
    return *this;
  }
  Query& Bytes(const std::string& s) { return Bytes(s.data(), s.size()); }
  Query& Text(const std::string& t) {
    m_Values.push_back(t);
    m_Formats.push_back(0);
    return *this;
  }

  bool Run() {
    if (m_C.Broken()) return false;
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& v : m_Values) {
      values.push_back(v.c_str());
      lengths.push_back(static_cast<int>(v.size()));
    }
    m_R = PQexecPrepared(m_C.pg, StatementName(m_S), static_cast<int>(m_Values.size()), values.data(),
                         lengths.data(), m_Formats.data(), 1);
    const ExecStatusType st = PQresultStatus(m_R);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return true;
    const char* state = m_R != nullptr ? PQresultErrorField(m_R, PG_DIAG_SQLSTATE) : nullptr;
    m_C.lastState = state != nullptr ? state : "";
    m_C.lastError = Trimmed(m_R != nullptr ? PQresultErrorMessage(m_R) : PQerrorMessage(m_C.pg));
    return false;
  }
  // Runs and tells whether a row came back.
  bool Found() { return Run() && Rows() > 0; }
  int Rows() const { return m_R != nullptr ? PQntuples(m_R) : 0; }
  int64_t Changed() const { return m_R != nullptr ? std::atoll(PQcmdTuples(m_R)) : 0; }

  int64_t IntAt(int row, int col) const {
    if (PQgetisnull(m_R, row, col)) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(m_R, row, col));
    const int n = PQgetlength(m_R, row, col);
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    // Sign-extend a 2- or 4-byte integer.
    if (n > 0 && n < 8 && (p[0] & 0x80) != 0) v |= ~uint64_t{0} << (8 * n);
    return static_cast<int64_t>(v);
  }
  int32_t I32At(int row, int col) const { return static_cast<int32_t>(IntAt(row, col)); }
  // Copies a byte column of exactly `n` bytes; leaves `out` as it is for NULL or another length.
  void BytesAt(int row, int col, void* out, size_t n) const {
    if (PQgetisnull(m_R, row, col) || static_cast<size_t>(PQgetlength(m_R, row, col)) != n) return;
    std::memcpy(out, PQgetvalue(m_R, row, col), n);
  }
  template <size_t N>
  void IntsAt(int row, int col, int32_t* out) const {
    if (PQgetisnull(m_R, row, col) || static_cast<size_t>(PQgetlength(m_R, row, col)) != N * 4) return;
    const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(m_R, row, col));
    for (size_t i = 0; i < N; ++i) out[i] = proto::GetI32(p, 4 * i);
  }
  std::string StringAt(int row, int col) const {
    if (PQgetisnull(m_R, row, col)) return {};
    return std::string(PQgetvalue(m_R, row, col), static_cast<size_t>(PQgetlength(m_R, row, col)));
  }

 private:
  Conn& m_C;
  int m_S;
  std::vector<std::string> m_Values;
  std::vector<int> m_Formats;
  PGresult* m_R = nullptr;
};

// A connection taken from the pool for one call, given back whatever path leaves.
class PgStore::Lease {
 public:
  Lease(PgStore* s, Conn* c) : m_S(s), m_C(c) {}
  ~Lease() {
    if (m_C != nullptr) m_S->Release(m_C);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Conn* get() const { return m_C; }

 private:
  PgStore* m_S;
  Conn* m_C;
};

namespace {

bool Connect(PgStore::Conn* c, const std::string& conninfo, std::string* error) {
  if (c->pg != nullptr) PQfinish(c->pg);
  c->prepared = false;
  // Later entries win, so the connection string's own settings override these defaults.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"5", "emberveil-server", conninfo.c_str(), nullptr};
  c->pg = PQconnectdbParams(keys, values, 1);
  if (c->pg != nullptr && PQstatus(c->pg) == CONNECTION_OK) {
    // Notices (e.g. "relation already exists, skipping") are not the server's log.
    PQsetNoticeProcessor(
        c->pg, [](void*, const char*) {}, nullptr);
    return true;
  }
  *error = c->pg != nullptr ? Trimmed(PQerrorMessage(c->pg)) : "out of memory";
  return false;
}

bool PrepareAll(PgStore::Conn* c, std::string* error) {
  const auto sql = PgStatements();
  for (size_t i = 0; i < sql.size(); ++i) {
    PGresult* r = PQprepare(c->pg, StatementName(static_cast<int>(i)), sql[i], 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) *error = std::string("cannot prepare \"") + sql[i] + "\": " + Trimmed(PQresultErrorMessage(r));
    PQclear(r);
    if (!ok) return false;
  }
  c->prepared = true;
  return true;
}

bool ExecText(PgStore::Conn* c, const char* sql, std::string* error) {
  PGresult* r = PQexec(c->pg, sql);
  const ExecStatusType st = PQresultStatus(r);
  const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
  if (!ok) *error = Trimmed(PQresultErrorMessage(r));
  PQclear(r);
  return ok;
}

// The one number of the schema_version table; -1 when it cannot be read.
int ReadVersion(PgStore::Conn* c) {
  PGresult* r = PQexec(c->pg, "SELECT version FROM schema_version");
  int v = -1;
  if (PQresultStatus(r) == PGRES_TUPLES_OK) v = PQntuples(r) == 0 ? 0 : std::atoi(PQgetvalue(r, 0, 0));
  PQclear(r);
  return v;
}

}  // namespace

PgStore::PgStore() = default;

PgStore::~PgStore() {
  Close();
}

bool PgStore::Open(const PgSettings& settings, std::string* error) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Open) return true;
    m_Settings = settings;
    m_Settings.connections = std::max(1, settings.connections);
    m_Settings.reconnectAttempts = std::max(1, settings.reconnectAttempts);
  }
  auto c = std::make_unique<Conn>();
  std::string why;
  const std::string where = RedactConnection(settings.conninfo);
  if (!Connect(c.get(), settings.conninfo, &why)) {
    *error = "cannot connect to the database " + where + ": " + why;
    return false;
  }
  if (!Migrate(c.get(), &why) || !PrepareAll(c.get(), &why)) {
    *error = "cannot set up the database " + where + ": " + why;
    return false;
  }
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Open = true;
  m_Made = 1;
  m_Idle.push_back(std::move(c));
  return true;
}

void PgStore::Close() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  if (!m_Open) return;
  m_Open = false;
  // Calls in flight finish on their connections first.
  m_Freed.wait(lock, [this] { return static_cast<int>(m_Idle.size()) == m_Made; });
  m_Idle.clear();
  m_Made = 0;
}

bool PgStore::Migrate(Conn* c, std::string* error) {
  // One transaction under an advisory lock: processes starting together migrate once, and a
  // failed step leaves the schema as it was.
  if (!ExecText(c,
                "BEGIN; SELECT pg_advisory_xact_lock(20212034);"
                "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);",
                error))
    return false;
  int have = ReadVersion(c);
  if (have == 0 && !ExecText(c,
                             "INSERT INTO schema_version SELECT 0 WHERE NOT EXISTS "
                             "(SELECT 1 FROM schema_version)",
                             error)) {
    ExecText(c, "ROLLBACK", error);
    return false;
  }
  if (have < 0 || have > kSchemaVersion) {
    if (have > kSchemaVersion)
      *error = "the database has schema version " + std::to_string(have) + "; this server knows up to " +
               std::to_string(kSchemaVersion);
    std::string ignored;
    ExecText(c, "ROLLBACK", &ignored);
    return false;
  }
  const auto migrations = PgMigrations();
  for (int v = have; v < kSchemaVersion; ++v) {
    const std::string bump = "UPDATE schema_version SET version = " + std::to_string(v + 1);
    if (!ExecText(c, migrations[static_cast<size_t>(v)], error) || !ExecText(c, bump.c_str(), error)) {
      *error = "migration to schema version " + std::to_string(v + 1) + " failed: " + *error;
      std::string ignored;
      ExecText(c, "ROLLBACK", &ignored);
      return false;
    }
  }
  return ExecText(c, "COMMIT", error);
}

int PgStore::SchemaVersion() {
  Lease lease(this, Acquire());
  if (lease.get() == nullptr || lease.get()->Broken()) return -1;
  return ReadVersion(lease.get());
}

PgStore::Conn* PgStore::Acquire() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  for (;;) {
    if (!m_Open) return nullptr;
    if (!m_Idle.empty()) {
      Conn* c = m_Idle.back().release();
      m_Idle.pop_back();
      return c;
    }
    if (m_Made < m_Settings.connections) {
      ++m_Made;
      return new Conn();  // opened by Run
    }
    m_Freed.wait(lock);
  }
}

void PgStore::Release(Conn* c) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Idle.emplace_back(c);
  m_Freed.notify_all();
}

bool PgStore::Reconnect(Conn* c, const char* what) {
  // Reported once per loss: a connection that failed to open again is not `prepared`.
  const bool lost = c->pg != nullptr && c->prepared;
  if (lost) Log("database: connection lost during %s; opening it again", what);
  std::string why;
  auto delay = m_Settings.reconnectDelay;
  bool down = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    down = std::chrono::steady_clock::now() < m_DownUntil;
  }
  const int attempts = down ? 1 : m_Settings.reconnectAttempts;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (Connect(c, m_Settings.conninfo, &why) && PrepareAll(c, &why)) {
      if (lost || attempt > 1 || down) Log("database: connection open again (attempt %d)", attempt);
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_DownUntil = {};
      return true;
    }
    if (attempt == attempts) break;
    std::this_thread::sleep_for(delay);
    delay = std::min<std::chrono::milliseconds>(delay * 2, std::chrono::seconds(2));
  }
  if (!down) {
    Log("database: unreachable after %d attempts (%s); %s answered as failed, and requests fail fast for "
        "%lld ms",
        attempts, why.c_str(), what, static_cast<long long>(m_Settings.downWindow.count()));
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DownUntil = std::chrono::steady_clock::now() + m_Settings.downWindow;
  }
  return false;
}

template <class Body>
PgStore::Step PgStore::Run(const char* what, Mode mode, Body&& body) {
  const bool write = mode == Mode::kWrite || mode == Mode::kSnapshot;
  // A body is run again at most this often after a lost connection or a serialization failure.
  constexpr int kRerunsMax = 2;
  Lease lease(this, Acquire());
  Conn* c = lease.get();
  if (c == nullptr) return Step::kFail;
  for (int attempt = 0;; ++attempt) {
    const bool again = attempt < kRerunsMax;
    if ((c->Broken() || !c->prepared) && !Reconnect(c, what)) return Step::kFail;
    c->lastState.clear();
    if (write && !Query(*c, mode == Mode::kSnapshot ? kPgBeginSnapshot : kPgBegin).Run()) {
      if (again && c->Broken()) continue;
      return Step::kFail;
    }
    const Step step = body(*c);
    if (write && step == Step::kCommit) {
      if (Query(*c, kPgCommit).Run()) return Step::kCommit;
      if (c->Broken()) {
        // The commit may or may not have reached the database: never answered as applied.
        Log("database: connection lost at the commit of %s; answered as failed", what);
        return Step::kFail;
      }
      if (again && Retryable(c->lastState)) continue;
      Log("database: commit of %s failed: %s", what, c->lastError.c_str());
      return Step::kFail;
    }
    const std::string state = c->lastState;
    const std::string message = c->lastError;
    if (write && !c->Broken()) Query(*c, kPgRollback).Run();
    if (step == Step::kFail) {
      if (again && (c->Broken() || Retryable(state))) continue;
      // A refused constraint (a nickname or number held) is an answer, not a fault.
      if (!state.empty() && state.compare(0, 2, "23") != 0)
        Log("database: %s failed: %s", what, message.c_str());
    }
    return step;
  }
}

bool PgStore::CreateAccount(uint64_t id) {
  if (id == 0) return false;
  return Run("CreateAccount", Mode::kWrite, [&](Conn& c) {
           return Query(c, kPgIssue).Int(Key(id)).Run() &&
                          Query(c, kPgInsertAccount).Int(Key(id)).Int(Now()).Run()
                      ? Step::kCommit
                      : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::AccountExists(uint64_t id) {
  bool found = false;
  return Run("AccountExists", Mode::kRead,
             [&](Conn& c) {
               Query q(c, kPgAccountExists);
               q.Int(Key(id));
               if (!q.Run()) return Step::kFail;
               found = q.Rows() > 0;
               return Step::kCommit;
             }) == Step::kCommit &&
         found;
}

bool PgStore::LoadUser(uint64_t id, proto::UserValues* out) {
  return Run("LoadUser", Mode::kRead, [&](Conn& c) {
           Query q(c, kPgLoadUser);
           q.Int(Key(id));
           if (!q.Found()) return Step::kFail;
           out->account = id;
           out->level = q.I32At(0, 0);
           out->gold = q.I32At(0, 1);
           out->jewel = q.I32At(0, 2);
           q.IntsAt<proto::kCostumeValues>(0, 3, out->costume);
           out->enterPoint = q.I32At(0, 4);
           out->sp = q.I32At(0, 5);
           out->maxSp = q.I32At(0, 6);
           out->grade = q.I32At(0, 7);
           out->score = q.I32At(0, 8);
           out->winStreak = q.I32At(0, 9);
           out->arenaCount = q.I32At(0, 10);
           out->attendDay = q.I32At(0, 11);
           out->invenSlots = q.I32At(0, 12);
           out->buddyPoint = q.I32At(0, 13);
           out->exp = q.I32At(0, 14);
           out->mp = q.I32At(0, 15);
           std::memset(out->nickName, 0, sizeof out->nickName);
           const std::string nick = q.StringAt(0, 16);
           std::strncpy(out->nickName, nick.c_str(), proto::kNickFieldSize);
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::SaveUser(uint64_t id, const proto::UserValues& v) {
  const IntBytes<proto::kCostumeValues> costume(v.costume);
  return Run("SaveUser", Mode::kOneStatement, [&](Conn& c) {
           Query q(c, kPgSaveUser);
           q.Int(Key(id)).Int(v.level).Int(v.gold).Int(v.jewel).Bytes(costume.bytes, sizeof costume.bytes);
           q.Int(v.enterPoint).Int(v.sp).Int(v.maxSp).Int(v.grade).Int(v.winStreak).Int(v.arenaCount);
           q.Int(v.invenSlots).Int(v.buddyPoint).Int(v.exp).Int(v.mp);
           return q.Run() && q.Changed() == 1 ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::LoadPlay(uint64_t id, proto::PlayValues* out) {
  return Run("LoadPlay", Mode::kRead, [&](Conn& c) {
           Query q(c, kPgLoadPlay);
           q.Int(Key(id));
           if (!q.Found()) return Step::kFail;
           out->account = id;
           q.BytesAt(0, 0, out->storyOpen, sizeof out->storyOpen);
           q.BytesAt(0, 1, out->storyUse, sizeof out->storyUse);
           q.BytesAt(0, 2, out->stageClear, sizeof out->stageClear);
           q.BytesAt(0, 3, out->dungeonClear, sizeof out->dungeonClear);
           q.BytesAt(0, 4, out->raidTimes, sizeof out->raidTimes);
           q.BytesAt(0, 5, out->eventTimes, sizeof out->eventTimes);
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::SavePlay(uint64_t id, const proto::PlayValues& v) {
  return Run("SavePlay", Mode::kOneStatement, [&](Conn& c) {
           Query q(c, kPgSavePlay);
           q.Int(Key(id)).Bytes(v.storyOpen, sizeof v.storyOpen).Bytes(v.storyUse, sizeof v.storyUse);
           q.Bytes(v.stageClear, sizeof v.stageClear).Bytes(v.dungeonClear, sizeof v.dungeonClear);
           q.Bytes(v.raidTimes, sizeof v.raidTimes).Bytes(v.eventTimes, sizeof v.eventTimes);
           return q.Run() && q.Changed() == 1 ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::LoadUnits(uint64_t id, std::vector<proto::UnitValues>* out) {
  out->clear();
  return Run("LoadUnits", Mode::kRead, [&](Conn& c) {
           out->clear();
           Query q(c, kPgLoadUnits);
           q.Int(Key(id));
           if (!q.Run()) return Step::kFail;
           for (int row = 0; row < q.Rows(); ++row) {
             proto::UnitValues u;
             u.hero = q.I32At(row, 0);
             q.IntsAt<proto::kUnitEquipValues>(row, 1, u.equip);
             u.level = q.I32At(row, 2);
             u.hp = q.I32At(row, 3);
             u.awaken = q.I32At(row, 4);
             u.exp = q.I32At(row, 5);
             q.IntsAt<proto::kPositionBuffs>(row, 6, u.posBuff);
             out->push_back(u);
           }
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::SaveUnit(uint64_t id, const proto::UnitValues& v) {
  if (v.hero < 0 || v.hero > kHeroIdMax) return false;
  const IntBytes<proto::kUnitEquipValues> equip(v.equip);
  const IntBytes<proto::kPositionBuffs> buffs(v.posBuff);
  return Run("SaveUnit", Mode::kWrite, [&](Conn& c) {
           // The account's row lock keeps the roster count true across processes.
           if (!Query(c, kPgLockAccount).Int(Key(id)).Found()) return Step::kFail;
           if (!Query(c, kPgUnitExists).Int(Key(id)).Int(v.hero).Found()) {
             Query count(c, kPgCountUnits);
             count.Int(Key(id));
             if (!count.Found() || count.IntAt(0, 0) >= kUnitsPerAccountMax) return Step::kFail;
           }
           Query q(c, kPgSaveUnit);
           q.Int(Key(id)).Int(v.hero).Bytes(equip.bytes, sizeof equip.bytes).Int(v.level).Int(v.hp);
           q.Int(v.awaken).Int(v.exp).Bytes(buffs.bytes, sizeof buffs.bytes);
           return q.Run() ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::LoadItems(uint64_t id, std::vector<proto::ItemValues>* out) {
  out->clear();
  return Run("LoadItems", Mode::kRead, [&](Conn& c) {
           out->clear();
           Query q(c, kPgLoadItems);
           q.Int(Key(id));
           if (!q.Run()) return Step::kFail;
           for (int row = 0; row < q.Rows(); ++row) {
             proto::ItemValues it;
             it.slot = q.I32At(row, 0);
             it.kind = q.I32At(row, 1);
             it.upgrade = q.I32At(row, 2);
             it.enforceExp = q.I32At(row, 3);
             it.grade = q.I32At(row, 4);
             it.isNew = q.I32At(row, 5);
             it.time = q.IntAt(row, 6);
             it.count = q.I32At(row, 7);
             q.IntsAt<proto::kItemListValues>(row, 8, it.jewel);
             q.BytesAt(row, 9, it.optType, sizeof it.optType);
             q.IntsAt<proto::kItemListValues>(row, 10, it.optValue);
             out->push_back(it);
           }
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::SaveItem(uint64_t id, const proto::ItemValues& v) {
  if (v.slot < 0 || v.slot >= proto::kItemSlots) return false;
  const IntBytes<proto::kItemListValues> jewel(v.jewel);
  const IntBytes<proto::kItemListValues> optValue(v.optValue);
  return Run("SaveItem", Mode::kWrite, [&](Conn& c) {
           if (!Query(c, kPgAccountExists).Int(Key(id)).Found()) return Step::kFail;
           if (v.kind < 0)
             return Query(c, kPgDeleteItem).Int(Key(id)).Int(v.slot).Run() ? Step::kCommit : Step::kFail;
           Query q(c, kPgSaveItem);
           q.Int(Key(id)).Int(v.slot).Int(v.kind).Int(v.upgrade).Int(v.enforceExp).Int(v.grade);
           q.Int(v.isNew).Int(v.time).Int(v.count).Bytes(jewel.bytes, sizeof jewel.bytes);
           q.Bytes(v.optType, sizeof v.optType).Bytes(optValue.bytes, sizeof optValue.bytes);
           return q.Run() ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::DeleteItem(uint64_t id, int32_t slot) {
  if (slot < 0 || slot >= proto::kItemSlots) return false;
  return Run("DeleteItem", Mode::kOneStatement, [&](Conn& c) {
           return Query(c, kPgDeleteItem).Int(Key(id)).Int(slot).Run() ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::LoadMissions(uint64_t id, proto::MissionValues* out) {
  *out = proto::MissionValues{};
  return Run("LoadMissions", Mode::kRead, [&](Conn& c) {
           *out = proto::MissionValues{};
           Query q(c, kPgLoadMissions);
           q.Int(Key(id));
           if (!q.Run()) return Step::kFail;
           for (int row = 0; row < q.Rows(); ++row) {
             const int64_t region = q.IntAt(row, 0);
             const int64_t idx = q.IntAt(row, 1);
             if (region < 0 || region >= proto::kMissionRegions || idx < 0 ||
                 idx >= proto::kMissionRegionCount[region])
               continue;
             out->state[region][idx] = static_cast<uint8_t>(q.IntAt(row, 2));
             out->progress[region][idx] = static_cast<uint8_t>(q.IntAt(row, 3));
             out->present[region][idx] = true;
           }
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::SaveMissions(uint64_t id, const proto::MissionValues& v) {
  return Run("SaveMissions", Mode::kWrite, [&](Conn& c) {
           if (!Query(c, kPgAccountExists).Int(Key(id)).Found()) return Step::kFail;
           for (int r = 0; r < proto::kMissionRegions; ++r)
             for (int m = 0; m < proto::kMissionRegionCount[r]; ++m)
               if (v.present[r][m] && !Query(c, kPgSaveMission)
                                           .Int(Key(id))
                                           .Int(r)
                                           .Int(m)
                                           .Int(v.state[r][m])
                                           .Int(v.progress[r][m])
                                           .Run())
                 return Step::kFail;
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::LoadParty(uint64_t id, int32_t out[proto::kPartySlots]) {
  for (int i = 0; i < proto::kPartySlots; ++i) out[i] = -1;
  return Run("LoadParty", Mode::kRead, [&](Conn& c) {
           Query q(c, kPgLoadParty);
           q.Int(Key(id));
           if (!q.Found()) return Step::kFail;
           q.IntsAt<proto::kPartySlots>(0, 0, out);
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::SaveParty(uint64_t id, const int32_t party[proto::kPartySlots]) {
  const IntBytes<proto::kPartySlots> bytes(party);
  return Run("SaveParty", Mode::kOneStatement, [&](Conn& c) {
           Query q(c, kPgSaveParty);
           q.Int(Key(id)).Bytes(bytes.bytes, sizeof bytes.bytes);
           return q.Run() && q.Changed() == 1 ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::AddGift(uint64_t id, GiftBox box, int32_t code, int32_t amount, const std::string& text,
                      int32_t* giftId) {
  int32_t made = 0;
  const bool ok = Run("AddGift", Mode::kWrite, [&](Conn& c) {
                    if (!Query(c, kPgAccountExists).Int(Key(id)).Found()) return Step::kFail;
                    Query q(c, kPgAddGift);
                    q.Int(Key(id)).Int(static_cast<int>(box)).Int(code).Int(amount).Bytes(text).Int(Now());
                    if (!q.Found()) return Step::kFail;
                    made = q.I32At(0, 0);
                    return Step::kCommit;
                  }) == Step::kCommit;
  if (ok && giftId != nullptr) *giftId = made;
  return ok;
}

bool PgStore::LoadGifts(uint64_t id, GiftBox box, int limit, std::vector<StoredGift>* out) {
  out->clear();
  return Run("LoadGifts", Mode::kRead, [&](Conn& c) {
           out->clear();
           Query q(c, kPgLoadGifts);
           q.Int(Key(id)).Int(static_cast<int>(box)).Int(limit);
           if (!q.Run()) return Step::kFail;
           for (int row = 0; row < q.Rows(); ++row) {
             StoredGift g;
             g.id = q.I32At(row, 0);
             g.code = q.I32At(row, 1);
             g.amount = q.I32At(row, 2);
             g.text = q.StringAt(row, 3);
             g.created = q.IntAt(row, 4);
             out->push_back(std::move(g));
           }
           return Step::kCommit;
         }) == Step::kCommit;
}

TakeGiftResult PgStore::TakeGift(uint64_t id, GiftBox box, int32_t giftId) {
  TakeGiftResult result = TakeGiftResult::kFailed;
  const Step step = Run("TakeGift", Mode::kWrite, [&](Conn& c) {
    Query take(c, kPgTakeGift);
    take.Int(Key(id)).Int(static_cast<int>(box)).Int(giftId).Int(Now());
    if (!take.Run()) return Step::kFail;
    if (take.Changed() == 1) {
      result = TakeGiftResult::kTaken;
      return Step::kCommit;
    }
    Query q(c, kPgGiftTaken);
    q.Int(Key(id)).Int(static_cast<int>(box)).Int(giftId);
    if (!q.Run()) return Step::kFail;
    result = q.Rows() > 0 ? TakeGiftResult::kAlreadyTaken : TakeGiftResult::kUnknown;
    return Step::kRollback;
  });
  return step == Step::kFail ? TakeGiftResult::kFailed : result;
}

bool PgStore::NickTaken(const std::string& nick) {
  bool taken = true;
  Run("NickTaken", Mode::kRead, [&](Conn& c) {
    Query q(c, kPgNickTaken);
    q.Text(nick);
    if (!q.Run()) return Step::kFail;
    taken = q.Rows() > 0;
    return Step::kCommit;
  });
  return taken;
}

bool PgStore::SetNick(uint64_t id, const std::string& nick) {
  // The unique index refuses a nickname another account holds, whichever process asked first.
  return Run("SetNick", Mode::kOneStatement, [&](Conn& c) {
           Query q(c, kPgSetNick);
           q.Int(Key(id)).Text(nick);
           return q.Run() && q.Changed() == 1 ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::RecordTrade(uint64_t id, TradeKind kind, int32_t a, int32_t b, int32_t c, int windowSeconds,
                          bool* repeated) {
  *repeated = false;
  const int64_t now = Now();
  return Run("RecordTrade", Mode::kWrite, [&](Conn& conn) {
           *repeated = Query(conn, kPgTradeRepeated)
                           .Int(Key(id))
                           .Int(static_cast<int>(kind))
                           .Int(a)
                           .Int(b)
                           .Int(c)
                           .Int(now - windowSeconds)
                           .Found();
           Query q(conn, kPgRecordTrade);
           q.Int(Key(id)).Int(static_cast<int>(kind)).Int(a).Int(b).Int(c).Int(now);
           return q.Run() ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

bool PgStore::AddCoupon(const std::string& code, int32_t rewardCode, int32_t amount) {
  return Run("AddCoupon", Mode::kOneStatement, [&](Conn& c) {
           return Query(c, kPgAddCoupon).Bytes(code).Int(rewardCode).Int(amount).Run() ? Step::kCommit
                                                                                       : Step::kFail;
         }) == Step::kCommit;
}

CouponResult PgStore::UseCoupon(uint64_t id, const std::string& code, const std::string& text) {
  CouponResult result = CouponResult::kFailed;
  const int64_t now = Now();
  const Step step = Run("UseCoupon", Mode::kWrite, [&](Conn& c) {
    Query find(c, kPgFindCoupon);
    find.Bytes(code);
    if (!find.Run()) return Step::kFail;
    if (find.Rows() == 0) {
      result = CouponResult::kUnknown;
      return Step::kRollback;
    }
    Query use(c, kPgUseCoupon);
    use.Int(Key(id)).Bytes(code).Int(now);
    if (!use.Run()) return Step::kFail;
    if (use.Changed() != 1) {
      result = CouponResult::kUsedBefore;
      return Step::kRollback;
    }
    // The use and the reward commit together: a code is never spent without its gift.
    Query gift(c, kPgAddGift);
    gift.Int(Key(id)).Int(static_cast<int>(GiftBox::kMail)).Int(find.I32At(0, 0)).Int(find.I32At(0, 1));
    gift.Bytes(text).Int(now);
    if (!gift.Run()) return Step::kFail;
    result = CouponResult::kGiven;
    return Step::kCommit;
  });
  return step == Step::kFail ? CouponResult::kFailed : result;
}

bool PgStore::GenerateSp(uint64_t id, int secondsPerPoint, int64_t now, int32_t* sp, int32_t* nextSeconds) {
  if (secondsPerPoint <= 0) return false;
  int64_t have = 0, clock = 0;
  const bool ok =
      Run("GenerateSp", Mode::kWrite, [&](Conn& c) {
        Query q(c, kPgLoadSpClock);
        q.Int(Key(id));
        if (!q.Found()) return Step::kFail;
        have = q.IntAt(0, 0);
        const int64_t most = q.IntAt(0, 1);
        clock = q.IntAt(0, 2);
        // A full account, a clock never started or one in the future starts counting now.
        if (have >= most || clock <= 0 || clock > now) {
          clock = now;
        } else {
          const int64_t points = (now - clock) / secondsPerPoint;
          have = std::min(most, have + points);
          clock = have >= most ? now : clock + points * secondsPerPoint;
        }
        return Query(c, kPgSaveSpClock).Int(Key(id)).Int(have).Int(clock).Run() ? Step::kCommit : Step::kFail;
      }) == Step::kCommit;
  if (!ok) return false;
  *sp = static_cast<int32_t>(have);
  *nextSeconds = static_cast<int32_t>(secondsPerPoint - (now - clock));
  return true;
}

bool PgStore::ApplyArenaResult(uint64_t winner, uint64_t loser, int32_t gain, int32_t loss) {
  if (winner == loser) return false;
  return Run("ApplyArenaResult", Mode::kWrite, [&](Conn& c) {
           Query pair(c, kPgLockPair);
           pair.Int(Key(winner)).Int(Key(loser));
           if (!pair.Run() || pair.Rows() != 2) return Step::kFail;
           Query won(c, kPgArenaWin);
           won.Int(Key(winner)).Int(gain);
           if (!won.Run() || won.Changed() != 1) return Step::kFail;
           Query lost(c, kPgArenaLoss);
           lost.Int(Key(loser)).Int(loss);
           return lost.Run() && lost.Changed() == 1 ? Step::kCommit : Step::kFail;
         }) == Step::kCommit;
}

namespace {

// The first hero of a stored party, 0 when it has none.
int32_t LeaderOf(const PgStore::Query& q, int row, int col);

}  // namespace

bool PgStore::FindNick(const std::string& nick, uint64_t* id) {
  return Run("FindNick", Mode::kRead, [&](Conn& c) {
           Query q(c, kPgFindNick);
           q.Text(nick);
           if (!q.Found()) return Step::kFail;
           *id = static_cast<uint64_t>(q.IntAt(0, 0));
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::LoadBuddyRows(const char* what, int statement, uint64_t id, int limit,
                            std::vector<StoredBuddy>* out) {
  out->clear();
  return Run(what, Mode::kRead, [&](Conn& c) {
           out->clear();
           Query q(c, statement);
           q.Int(Key(id)).Int(limit);
           if (!q.Run()) return Step::kFail;
           for (int row = 0; row < q.Rows(); ++row) {
             StoredBuddy b;
             b.account = static_cast<uint64_t>(q.IntAt(row, 0));
             b.score = q.I32At(row, 1);
             b.level = q.I32At(row, 2);
             b.leader = LeaderOf(q, row, 3);
             b.grade = q.I32At(row, 4);
             b.buddyPoint = q.I32At(row, 5);
             b.supportAt = q.IntAt(row, 6);
             b.nick = q.StringAt(row, 7);
             out->push_back(std::move(b));
           }
           return Step::kCommit;
         }) == Step::kCommit;
}

bool PgStore::LoadBuddies(uint64_t id, int limit, std::vector<StoredBuddy>* out) {
  return LoadBuddyRows("LoadBuddies", kPgLoadBuddies, id, limit, out);
}

bool PgStore::LoadBuddyRequests(uint64_t id, int limit, std::vector<StoredBuddy>* out) {
  return LoadBuddyRows("LoadBuddyRequests", kPgLoadBuddyRequests, id, limit, out);
}

namespace {

// Inside a transaction: the count a statement of one account's rows gives, -1 on error.
int64_t CountOf(PgStore::Conn& c, int statement, uint64_t id) {
  PgStore::Query q(c, statement);
  q.Int(Key(id));
  return q.Found() ? q.IntAt(0, 0) : -1;
}

bool IsBuddy(PgStore::Conn& c, uint64_t id, uint64_t other) {
  return PgStore::Query(c, kPgIsBuddy).Int(Key(id)).Int(Key(other)).Found();
}

// Makes the friendship both ways and settles the requests between them; the rows are held.
BuddyResult Befriend(PgStore::Conn& c, uint64_t a, uint64_t b, int most) {
  if (IsBuddy(c, a, b)) return BuddyResult::kDone;
  const int64_t na = CountOf(c, kPgCountBuddies, a), nb = CountOf(c, kPgCountBuddies, b);
  if (na < 0 || nb < 0) return BuddyResult::kFailed;
  if (na >= most || nb >= most) return BuddyResult::kRefused;
  const int64_t now = Now();
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}})
    if (!PgStore::Query(c, kPgInsertBuddy).Int(Key(from)).Int(Key(to)).Int(now).Run())
      return BuddyResult::kFailed;
  return PgStore::Query(c, kPgDropBuddyRequests).Int(Key(a)).Int(Key(b)).Run() ? BuddyResult::kDone
                                                                               : BuddyResult::kFailed;
}

}  // namespace

template <class Step2>
BuddyResult PgStore::BuddyWrite(const char* what, uint64_t a, uint64_t b, Step2&& step) {
  if (a == b) return BuddyResult::kRefused;
  BuddyResult result = BuddyResult::kFailed;
  const Step s = Run(what, Mode::kWrite, [&](Conn& c) {
    // Both accounts' rows, locked in one order: list counts stay true across processes, and two
    // writes of one pair never deadlock.
    Query pair(c, kPgLockPair);
    pair.Int(Key(a)).Int(Key(b));
    if (!pair.Run()) return Step::kFail;
    result = pair.Rows() == 2 ? step(c) : BuddyResult::kRefused;
    if (result == BuddyResult::kDone) return Step::kCommit;
    return result == BuddyResult::kRefused ? Step::kRollback : Step::kFail;
  });
  return s == Step::kFail ? BuddyResult::kFailed : result;
}

BuddyResult PgStore::AddBuddyRequest(uint64_t from, uint64_t to, int most) {
  return BuddyWrite("AddBuddyRequest", from, to, [&](Conn& c) {
    if (IsBuddy(c, from, to)) return BuddyResult::kRefused;
    if (Query(c, kPgHasBuddyRequest).Int(Key(to)).Int(Key(from)).Found()) return BuddyResult::kDone;
    const int64_t waiting = CountOf(c, kPgCountBuddyRequests, to);
    if (waiting < 0) return BuddyResult::kFailed;
    if (waiting >= most) return BuddyResult::kRefused;
    return Query(c, kPgAddBuddyRequest).Int(Key(to)).Int(Key(from)).Int(Now()).Run() ? BuddyResult::kDone
                                                                                     : BuddyResult::kFailed;
  });
}

BuddyResult PgStore::MakeBuddies(uint64_t a, uint64_t b, int most) {
  return BuddyWrite("MakeBuddies", a, b, [&](Conn& c) { return Befriend(c, a, b, most); });
}

BuddyResult PgStore::AnswerBuddyRequest(uint64_t id, uint64_t requester, bool accept, int most) {
  return BuddyWrite("AnswerBuddyRequest", id, requester, [&](Conn& c) {
    if (!Query(c, kPgHasBuddyRequest).Int(Key(id)).Int(Key(requester)).Found()) return BuddyResult::kRefused;
    if (accept) return Befriend(c, id, requester, most);
    return Query(c, kPgDropBuddyRequests).Int(Key(id)).Int(Key(requester)).Run() ? BuddyResult::kDone
                                                                                 : BuddyResult::kFailed;
  });
}

BuddyResult PgStore::DeleteBuddy(uint64_t id, uint64_t friendId) {
  return BuddyWrite("DeleteBuddy", id, friendId, [&](Conn& c) {
    if (!IsBuddy(c, id, friendId)) return BuddyResult::kRefused;
    return Query(c, kPgDeleteBuddies).Int(Key(id)).Int(Key(friendId)).Run() ? BuddyResult::kDone
                                                                            : BuddyResult::kFailed;
  });
}

BuddyResult PgStore::UseBuddySupport(uint64_t id, uint64_t friendId, int64_t now, int coolSeconds) {
  return BuddyWrite("UseBuddySupport", id, friendId, [&](Conn& c) {
    Query q(c, kPgLoadBuddyClock);
    q.Int(Key(id)).Int(Key(friendId));
    if (!q.Run()) return BuddyResult::kFailed;
    if (q.Rows() == 0) return BuddyResult::kRefused;
    const int64_t last = q.IntAt(0, 0);
    // A clock in the future (the server's clock was set back) does not hold the friend for ever.
    if (last > 0 && last <= now && now - last < coolSeconds) return BuddyResult::kRefused;
    return Query(c, kPgSetSupportAt).Int(Key(id)).Int(Key(friendId)).Int(now).Run() ? BuddyResult::kDone
                                                                                    : BuddyResult::kFailed;
  });
}

BuddyResult PgStore::GiveBuddyPoint(uint64_t id, uint64_t friendId, int32_t points, int64_t now,
                                    int windowSeconds) {
  return BuddyWrite("GiveBuddyPoint", id, friendId, [&](Conn& c) {
    Query q(c, kPgLoadBuddyClock);
    q.Int(Key(id)).Int(Key(friendId));
    if (!q.Run()) return BuddyResult::kFailed;
    if (q.Rows() == 0) return BuddyResult::kRefused;
    const int64_t last = q.IntAt(0, 1);
    if (last > 0 && last <= now && now - last < windowSeconds) return BuddyResult::kRefused;
    Query give(c, kPgAddBuddyPoint);
    give.Int(Key(friendId)).Int(points);
    const bool ok = Query(c, kPgSetPointAt).Int(Key(id)).Int(Key(friendId)).Int(now).Run() && give.Run() &&
                    give.Changed() == 1;
    return ok ? BuddyResult::kDone : BuddyResult::kFailed;
  });
}

bool PgStore::LoadRanking(uint64_t id, int limit, int32_t* rank, int32_t* ranked, int32_t* score,
                          std::vector<StoredRank>* top) {
  *rank = *ranked = *score = 0;
  top->clear();
  return Run("LoadRanking", Mode::kSnapshot, [&](Conn& c) {
           *rank = *ranked = *score = 0;
           top->clear();
           Query of(c, kPgRankOf);
           of.Int(Key(id));
           if (!of.Run()) return Step::kFail;
           if (of.Rows() > 0) {
             *score = of.I32At(0, 0);
             Query above(c, kPgRankAbove);
             above.Int(*score).Int(of.IntAt(0, 1)).Int(Key(id));
             if (!above.Found()) return Step::kFail;
             *rank = static_cast<int32_t>(above.IntAt(0, 0) + 1);
           }
           Query n(c, kPgRankedCount);
           if (!n.Found()) return Step::kFail;
           *ranked = static_cast<int32_t>(n.IntAt(0, 0));
           Query lines(c, kPgRankTop);
           lines.Int(limit);
           if (!lines.Run()) return Step::kFail;
           for (int row = 0; row < lines.Rows(); ++row) {
             StoredRank line;
             line.nick = lines.StringAt(row, 0);
             line.score = lines.I32At(row, 1);
             line.grade = lines.I32At(row, 2);
             line.leader = LeaderOf(lines, row, 3);
             top->push_back(std::move(line));
           }
           return Step::kCommit;
         }) == Step::kCommit;
}

namespace {

int32_t LeaderOf(const PgStore::Query& q, int row, int col) {
  int32_t party[proto::kPartySlots] = {-1, -1, -1, -1};
  q.IntsAt<proto::kPartySlots>(row, col, party);
  for (int32_t hero : party)
    if (hero >= 0) return hero;
  return 0;
}

}  // namespace

bool IsPostgresConnection(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string RedactConnection(const std::string& conninfo) {
  std::string s = conninfo;
  // postgresql://user:secret@host/...: the part between the user's ':' and the '@'.
  if (const size_t scheme = s.find("://"); scheme != std::string::npos) {
    const size_t start = scheme + 3;
    const size_t end = std::min(s.find('/', start), s.find('?', start));
    const size_t at = s.rfind('@', end == std::string::npos ? s.size() : end);
    if (at != std::string::npos && at >= start) {
      const size_t colon = s.find(':', start);
      if (colon != std::string::npos && colon < at) s.replace(colon + 1, at - colon - 1, "***");
    }
  }
  // password=secret as a URI parameter or a keyword.
  for (size_t at = s.find("password="); at != std::string::npos; at = s.find("password=", at + 1)) {
    const size_t from = at + 9;
    size_t to = from;
    if (to < s.size() && s[to] == '\'') {
      to = s.find('\'', to + 1);
      to = to == std::string::npos ? s.size() : to + 1;
    } else {
      while (to < s.size() && s[to] != '&' && s[to] != ' ') ++to;
    }
    s.replace(from, to - from, "***");
  }
  return s;
}

}  // namespace server
