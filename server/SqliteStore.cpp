// The SQLite store: the schema and its migrations, the prepared statements, and the reads and
// one-transaction writes of every account area.
#include "server/SqliteStore.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>

namespace server {

namespace {

// Each entry brings the schema from the version before it to its own (entry i: version i + 1).
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE issued (id INTEGER PRIMARY KEY);
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  created INTEGER NOT NULL,
  level INTEGER NOT NULL DEFAULT 1,
  gold INTEGER NOT NULL DEFAULT 0,
  jewel INTEGER NOT NULL DEFAULT 0,
  costume BLOB,
  enter_point INTEGER NOT NULL DEFAULT 0,
  sp INTEGER NOT NULL DEFAULT 0,
  max_sp INTEGER NOT NULL DEFAULT 0,
  grade INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT 0,
  win_streak INTEGER NOT NULL DEFAULT 0,
  arena_count INTEGER NOT NULL DEFAULT 0,
  attend_day INTEGER NOT NULL DEFAULT 0,
  inven_slots INTEGER NOT NULL DEFAULT 0,
  buddy_point INTEGER NOT NULL DEFAULT 0,
  exp INTEGER NOT NULL DEFAULT 0,
  mp INTEGER NOT NULL DEFAULT 0,
  nick TEXT NOT NULL DEFAULT '',
  party BLOB,
  story_open BLOB,
  story_use BLOB,
  stage_clear BLOB,
  dungeon_clear BLOB,
  raid_times BLOB,
  event_times BLOB
);
CREATE TABLE units (
  account INTEGER NOT NULL REFERENCES accounts(id),
  hero INTEGER NOT NULL,
  equip BLOB NOT NULL,
  level INTEGER NOT NULL,
  hp INTEGER NOT NULL,
  awaken INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  pos_buff BLOB NOT NULL,
  UNIQUE (account, hero)
);
CREATE TABLE items (
  account INTEGER NOT NULL REFERENCES accounts(id),
  slot INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  upgrade INTEGER NOT NULL,
  enforce_exp INTEGER NOT NULL,
  grade INTEGER NOT NULL,
  is_new INTEGER NOT NULL,
  time INTEGER NOT NULL,
  count INTEGER NOT NULL,
  jewel BLOB NOT NULL,
  opt_type BLOB NOT NULL,
  opt_value BLOB NOT NULL,
  PRIMARY KEY (account, slot)
) WITHOUT ROWID;
CREATE TABLE missions (
  account INTEGER NOT NULL REFERENCES accounts(id),
  region INTEGER NOT NULL,
  idx INTEGER NOT NULL,
  state INTEGER NOT NULL,
  progress INTEGER NOT NULL,
  PRIMARY KEY (account, region, idx)
) WITHOUT ROWID;
)sql",
    R"sql(
CREATE TABLE gifts (
  id INTEGER PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(id),
  box INTEGER NOT NULL,
  code INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  text TEXT NOT NULL,
  created INTEGER NOT NULL,
  taken INTEGER
);
CREATE INDEX gifts_waiting ON gifts (account, box, taken);
)sql",
    R"sql(
CREATE UNIQUE INDEX accounts_nick ON accounts (nick) WHERE nick != '';
)sql",
    R"sql(
CREATE TABLE trades (
  id INTEGER PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(id),
  kind INTEGER NOT NULL,
  a INTEGER NOT NULL,
  b INTEGER NOT NULL,
  c INTEGER NOT NULL,
  at INTEGER NOT NULL
);
CREATE INDEX trades_by_account ON trades (account, kind, at);
CREATE TABLE coupons (
  code TEXT PRIMARY KEY,
  reward_code INTEGER NOT NULL,
  amount INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE coupon_uses (
  account INTEGER NOT NULL REFERENCES accounts(id),
  code TEXT NOT NULL REFERENCES coupons(code),
  at INTEGER NOT NULL,
  PRIMARY KEY (account, code)
) WITHOUT ROWID;
)sql",
    R"sql(
ALTER TABLE accounts ADD COLUMN sp_time INTEGER NOT NULL DEFAULT 0;
)sql",
    R"sql(
CREATE TABLE buddies (
  account INTEGER NOT NULL REFERENCES accounts(id),
  buddy INTEGER NOT NULL REFERENCES accounts(id),
  since INTEGER NOT NULL,
  support_at INTEGER NOT NULL DEFAULT 0,
  point_at INTEGER NOT NULL DEFAULT 0,
  UNIQUE (account, buddy)
);
CREATE TABLE buddy_requests (
  target INTEGER NOT NULL REFERENCES accounts(id),
  requester INTEGER NOT NULL REFERENCES accounts(id),
  at INTEGER NOT NULL,
  UNIQUE (target, requester)
);
CREATE INDEX accounts_ranking ON accounts (score DESC, created, id) WHERE nick != '';
)sql",
};
// A new migration goes at the end of the list with kSchemaVersion raised by one; the build stops
// when only one of the two is done. An entry that databases have already been through must stay as
// it is, since Migrate runs only the entries past the stored version and would not apply an edit
// to them.
static_assert(std::size(kMigrations) == SqliteStore::kSchemaVersion);

}  // namespace

// Each value is the index of its text in kSql and, once Prepare has run, of its prepared statement
// in m_Statements. The enum and kSql must keep the same order, so a new name and its text go in at
// the same place in both. kStatementCount is the number of statements and has to stay last.
enum SqliteStore::Statement : int {
  kBegin,
  kCommit,
  kRollback,
  kIssue,
  kInsertAccount,
  kAccountExists,
  kLoadUser,
  kSaveUser,
  kLoadPlay,
  kSavePlay,
  kLoadUnits,
  kCountUnits,
  kUnitExists,
  kSaveUnit,
  kLoadItems,
  kSaveItem,
  kDeleteItem,
  kLoadMissions,
  kSaveMission,
  kLoadParty,
  kSaveParty,
  kAddGift,
  kLoadGifts,
  kGiftTaken,
  kTakeGift,
  kNickTaken,
  kSetNick,
  kTradeRepeated,
  kRecordTrade,
  kAddCoupon,
  kFindCoupon,
  kUseCoupon,
  kLoadSpClock,
  kSaveSpClock,
  kFindNick,
  kLoadBuddies,
  kLoadBuddyRequests,
  kCountBuddies,
  kCountBuddyRequests,
  kIsBuddy,
  kHasBuddyRequest,
  kAddBuddyRequest,
  kDropBuddyRequests,
  kInsertBuddy,
  kDeleteBuddies,
  kLoadBuddyClock,
  kSetSupportAt,
  kSetPointAt,
  kAddBuddyPoint,
  kRankOf,
  kRankAbove,
  kRankedCount,
  kRankTop,
  kBeginRead,
  kArenaWin,
  kArenaLoss,
  kStatementCount
};

namespace {

// BEGIN IMMEDIATE takes the write lock at once, so what a method checks inside its transaction
// still holds when it writes, and waiting for another process happens at the start. Parameters are
// numbered because some texts use a value more than once, such as the deletes that cover both
// directions of a pair. The upserts update a row in place and keep its rowid, which units are
// ordered by; replacing the row would move it to the end of the list.
const char* const kSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO issued (id) VALUES (?1)",
    "INSERT INTO accounts (id, created) VALUES (?1, ?2)",
    "SELECT 1 FROM accounts WHERE id = ?1",
    "SELECT level, gold, jewel, costume, enter_point, sp, max_sp, grade, score, win_streak, arena_count, "
    "attend_day, inven_slots, buddy_point, exp, mp, nick FROM accounts WHERE id = ?1",
    "UPDATE accounts SET level = ?2, gold = ?3, jewel = ?4, costume = ?5, enter_point = ?6, sp = ?7, "
    "max_sp = ?8, grade = ?9, win_streak = ?10, arena_count = ?11, inven_slots = ?12, buddy_point = ?13, "
    "exp = ?14, mp = ?15 WHERE id = ?1",
    "SELECT story_open, story_use, stage_clear, dungeon_clear, raid_times, event_times FROM accounts "
    "WHERE id = ?1",
    "UPDATE accounts SET story_open = ?2, story_use = ?3, stage_clear = ?4, dungeon_clear = ?5, "
    "raid_times = ?6, event_times = ?7 WHERE id = ?1",
    "SELECT hero, equip, level, hp, awaken, exp, pos_buff FROM units WHERE account = ?1 ORDER BY rowid",
    "SELECT COUNT(*) FROM units WHERE account = ?1",
    "SELECT 1 FROM units WHERE account = ?1 AND hero = ?2",
    "INSERT INTO units (account, hero, equip, level, hp, awaken, exp, pos_buff) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (account, hero) DO UPDATE SET "
    "equip = excluded.equip, level = excluded.level, hp = excluded.hp, awaken = excluded.awaken, "
    "exp = excluded.exp, pos_buff = excluded.pos_buff",
    "SELECT slot, kind, upgrade, enforce_exp, grade, is_new, time, count, jewel, opt_type, opt_value "
    "FROM items WHERE account = ?1 ORDER BY slot",
    "INSERT INTO items (account, slot, kind, upgrade, enforce_exp, grade, is_new, time, count, jewel, "
    "opt_type, opt_value) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
    "ON CONFLICT (account, slot) DO UPDATE SET kind = excluded.kind, upgrade = excluded.upgrade, "
    "enforce_exp = excluded.enforce_exp, grade = excluded.grade, is_new = excluded.is_new, "
    "time = excluded.time, count = excluded.count, jewel = excluded.jewel, opt_type = excluded.opt_type, "
    "opt_value = excluded.opt_value",
    "DELETE FROM items WHERE account = ?1 AND slot = ?2",
    "SELECT region, idx, state, progress FROM missions WHERE account = ?1",
    "INSERT INTO missions (account, region, idx, state, progress) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (account, region, idx) DO UPDATE SET state = excluded.state, progress = excluded.progress",
    "SELECT party FROM accounts WHERE id = ?1",
    "UPDATE accounts SET party = ?2 WHERE id = ?1",
    "INSERT INTO gifts (account, box, code, amount, text, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    "SELECT id, code, amount, text, created FROM gifts WHERE account = ?1 AND box = ?2 AND taken IS NULL "
    "ORDER BY id LIMIT ?3",
    "SELECT taken IS NOT NULL FROM gifts WHERE account = ?1 AND box = ?2 AND id = ?3",
    "UPDATE gifts SET taken = ?4 WHERE account = ?1 AND box = ?2 AND id = ?3 AND taken IS NULL",
    "SELECT 1 FROM accounts WHERE nick = ?1",
    "UPDATE accounts SET nick = ?2 WHERE id = ?1",
    "SELECT 1 FROM trades WHERE account = ?1 AND kind = ?2 AND a = ?3 AND b = ?4 AND c = ?5 AND at >= ?6",
    "INSERT INTO trades (account, kind, a, b, c, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    "INSERT INTO coupons (code, reward_code, amount) VALUES (?1, ?2, ?3) ON CONFLICT (code) DO UPDATE SET "
    "reward_code = excluded.reward_code, amount = excluded.amount",
    "SELECT reward_code, amount FROM coupons WHERE code = ?1",
    "INSERT INTO coupon_uses (account, code, at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING",
    "SELECT sp, max_sp, sp_time FROM accounts WHERE id = ?1",
    "UPDATE accounts SET sp = ?2, sp_time = ?3 WHERE id = ?1",
    "SELECT id FROM accounts WHERE nick = ?1 AND nick != ''",
    "SELECT a.id, a.score, a.level, a.party, a.grade, a.buddy_point, b.support_at, a.nick FROM buddies b "
    "JOIN accounts a ON a.id = b.buddy WHERE b.account = ?1 ORDER BY b.rowid LIMIT ?2",
    "SELECT a.id, a.score, a.level, a.party, a.grade, a.buddy_point, 0, a.nick FROM buddy_requests r "
    "JOIN accounts a ON a.id = r.requester WHERE r.target = ?1 ORDER BY r.rowid LIMIT ?2",
    "SELECT COUNT(*) FROM buddies WHERE account = ?1",
    "SELECT COUNT(*) FROM buddy_requests WHERE target = ?1",
    "SELECT 1 FROM buddies WHERE account = ?1 AND buddy = ?2",
    "SELECT 1 FROM buddy_requests WHERE target = ?1 AND requester = ?2",
    "INSERT INTO buddy_requests (target, requester, at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING",
    "DELETE FROM buddy_requests WHERE (target = ?1 AND requester = ?2) OR (target = ?2 AND requester = ?1)",
    "INSERT INTO buddies (account, buddy, since) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING",
    "DELETE FROM buddies WHERE (account = ?1 AND buddy = ?2) OR (account = ?2 AND buddy = ?1)",
    "SELECT support_at, point_at FROM buddies WHERE account = ?1 AND buddy = ?2",
    "UPDATE buddies SET support_at = ?3 WHERE account = ?1 AND buddy = ?2",
    "UPDATE buddies SET point_at = ?3 WHERE account = ?1 AND buddy = ?2",
    "UPDATE accounts SET buddy_point = buddy_point + ?2 WHERE id = ?1",
    "SELECT score, created FROM accounts WHERE id = ?1 AND nick != ''",
    "SELECT COUNT(*) FROM accounts WHERE nick != '' AND (score > ?1 OR (score = ?1 AND (created < ?2 OR "
    "(created = ?2 AND id < ?3))))",
    "SELECT COUNT(*) FROM accounts WHERE nick != ''",
    "SELECT nick, score, grade, party FROM accounts WHERE nick != '' ORDER BY score DESC, created, id LIMIT "
    "?1",
    "BEGIN DEFERRED",
    "UPDATE accounts SET score = score + ?2, win_streak = win_streak + 1 WHERE id = ?1",
    "UPDATE accounts SET score = score + ?2, win_streak = 0 WHERE id = ?1",
};
// Catches a text left out, and a forgotten comma that joins two neighbouring literals into one. It
// can't see two texts in the wrong order: that compiles and runs the wrong statement.
static_assert(std::size(kSql) == SqliteStore::kStatementCount);

// int32 arrays are kept as little-endian blobs.
template <size_t N>
struct IntBlob {
  uint8_t bytes[N * 4];
  // Writes the bytes one value at a time, so the stored form does not depend on the machine: {1,
  // 258} becomes 01 00 00 00 02 01 00 00. ReadInts is the reverse and needs the same N.
  explicit IntBlob(const int32_t* v) {
    for (size_t i = 0; i < N; ++i) proto::PutI32(bytes, 4 * i, v[i]);
  }
};

// Fills out from a blob written by IntBlob. A NULL column or a blob of another length leaves out
// untouched, so the caller's starting values are what an account without stored data gets. If the
// array size changes, blobs of the old size are passed over in the same way, not cut or padded.
template <size_t N>
void ReadInts(sqlite3_stmt* s, int col, int32_t* out) {
  const void* blob = sqlite3_column_blob(s, col);
  if (blob == nullptr || static_cast<size_t>(sqlite3_column_bytes(s, col)) != N * 4) return;
  for (size_t i = 0; i < N; ++i) out[i] = proto::GetI32(static_cast<const uint8_t*>(blob), 4 * i);
}

// The same rule as ReadInts for plain byte arrays: the length must match exactly, otherwise out
// keeps what it held.
void ReadBytes(sqlite3_stmt* s, int col, uint8_t* out, size_t n) {
  const void* blob = sqlite3_column_blob(s, col);
  if (blob == nullptr || static_cast<size_t>(sqlite3_column_bytes(s, col)) != n) return;
  std::memcpy(out, blob, n);
}

// SQLite integers are signed 64-bit, so an id from 2^63 up is stored as a negative number; the
// largest uint64_t becomes -1. The cast back to uint64_t, as in FindNick, restores it. Every id
// bound to a statement has to pass through here to match its row.
int64_t Key(uint64_t id) {
  return static_cast<int64_t>(id);
}

// The first hero of a stored party, 0 when it has none.
int32_t LeaderOf(sqlite3_stmt* s, int col) {
  // -1 marks an empty slot and is what remains when the account has no stored party. A party of
  // -1, 7, 3, -1 gives 7.
  int32_t party[proto::kPartySlots] = {-1, -1, -1, -1};
  ReadInts<proto::kPartySlots>(s, col, party);
  for (int32_t hero : party)
    if (hero >= 0) return hero;
  return 0;
}

// Copies the text, because SQLite's pointer lasts only until the statement is stepped or reset. A
// NULL column gives an empty string, since building a std::string from a null pointer is
// undefined.
std::string TextOf(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

}  // namespace

// Binds, steps and resets one prepared statement; the reset happens whatever path leaves.
class SqliteStore::Stmt {
 public:
  explicit Stmt(sqlite3_stmt* s) : m_S(s) {}
  // The prepared statements are shared by all calls, so the next user must find this one rewound
  // and without old values. A statement left on a row would refuse new bindings and keep its read
  // open. Two Stmt objects over the same statement must not live at once, as the first to go would
  // reset the other.
  ~Stmt() {
    if (m_S != nullptr) {
      sqlite3_reset(m_S);
      sqlite3_clear_bindings(m_S);
    }
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& Int(int at, int64_t v) {
    // The first failed bind is remembered and the later ones are skipped; Step then reports an
    // error without running. A chain of binds therefore needs a single check at its end. A null
    // statement fails here too.
    m_Ok = m_Ok && sqlite3_bind_int64(m_S, at, v) == SQLITE_OK;
    return *this;
  }
  Stmt& Blob(int at, const void* p, size_t n) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the buffer may be gone before Step.
    m_Ok = m_Ok && sqlite3_bind_blob(m_S, at, p, static_cast<int>(n), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Stmt& Text(int at, const char* t) {
    // The length -1 means up to the terminating zero, so a text with a zero byte inside is stored
    // only up to that byte.
    m_Ok = m_Ok && sqlite3_bind_text(m_S, at, t, -1, SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return m_Ok && m_S != nullptr ? sqlite3_step(m_S) : SQLITE_ERROR; }
  // For statements that return no rows. SQLITE_DONE only says that the statement ran: an UPDATE
  // that matched no row is done as well, which is why callers that need a row also look at
  // sqlite3_changes.
  bool Done() { return Step() == SQLITE_DONE; }
  sqlite3_stmt* Raw() const { return m_S; }

 private:
  sqlite3_stmt* m_S;
  bool m_Ok = true;
};

SqliteStore::~SqliteStore() {
  Close();
}

bool SqliteStore::Open(const std::string& path, std::string* error) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db != nullptr) return true;
  // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so m_Mutex is what keeps
  // two threads from using it at once. Each method that touches m_Db must hold it or be called by
  // one that does.
  if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    *error =
        "cannot open database " + path + ": " + (m_Db != nullptr ? sqlite3_errmsg(m_Db) : "out of memory");
    // A failed open usually still hands back a handle, which carries the error text and must be
    // closed. It is null only when memory ran out, and closing null does nothing.
    sqlite3_close(m_Db);
    m_Db = nullptr;
    return false;
  }
  // Waits up to five seconds for a lock held by another connection before a statement fails as
  // busy.
  sqlite3_busy_timeout(m_Db, 5000);
  // WAL with NORMAL sync: a commit survives the server process being killed at any moment.
  if (!Exec("PRAGMA journal_mode = WAL") || !Exec("PRAGMA synchronous = NORMAL") ||
      !Exec("PRAGMA foreign_keys = ON") || !Migrate(error) || !Prepare(error)) {
    if (error->empty()) *error = std::string("cannot set up database ") + path + ": " + sqlite3_errmsg(m_Db);
    // Prepare may have stopped half way. What it did prepare must be finalized first, since
    // sqlite3_close refuses to close a connection that still has statements.
    for (sqlite3_stmt* s : m_Statements) sqlite3_finalize(s);
    m_Statements.clear();
    sqlite3_close(m_Db);
    m_Db = nullptr;
    return false;
  }
  return true;
}

// May be called more than once, and on a store that never opened. The statements go before the
// connection, for sqlite3_close would otherwise fail and leave it open. Afterwards m_Db is null,
// which is what the other methods test under the lock, and Open can be called again.
void SqliteStore::Close() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (sqlite3_stmt* s : m_Statements) sqlite3_finalize(s);
  m_Statements.clear();
  if (m_Db != nullptr) sqlite3_close(m_Db);
  m_Db = nullptr;
}

// Runs a text of one or more statements and stops at the first that fails; the ones before it have
// taken effect unless the caller opened a transaction, as Migrate does. It takes no lock, because
// Open already holds m_Mutex.
bool SqliteStore::Exec(const char* sql) {
  // Statement by statement, each prepared: the schema text is ours, never outside input.
  const char* at = sql;
  while (at != nullptr && *at != '\0') {
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_Db, at, -1, &s, &tail) != SQLITE_OK) return false;
    // SQLite returns no statement for a piece that is only white space, such as the line break
    // after the last semicolon of a migration.
    if (s != nullptr) {
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      }
      sqlite3_finalize(s);
      if (rc != SQLITE_DONE) return false;
    }
    // tail points just past the statement that was compiled, so the next round goes on from there.
    at = tail;
  }
  return true;
}

// A new database file reports 0, so -1 is free to mean that the version can't be read. It takes no
// lock: Migrate calls it while Open holds m_Mutex, and std::mutex can't be locked twice by one
// thread.
int SqliteStore::SchemaVersion() {
  if (m_Db == nullptr) return -1;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(m_Db, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) return -1;
  const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  return v;
}

bool SqliteStore::Migrate(std::string* error) {
  const int have = SchemaVersion();
  if (have < 0) return false;
  // A database written by a newer server is refused rather than used, as its tables may no longer
  // fit the statements here.
  if (have > kSchemaVersion) {
    *error = "the database has schema version " + std::to_string(have) + "; this server knows up to " +
             std::to_string(kSchemaVersion);
    return false;
  }
  // Entry v leads from version v to v + 1. A database at version 2 with kSchemaVersion 6 runs
  // entries 2 to 5 and ends at 6; a new one starts at entry 0; one that is up to date skips the
  // loop.
  for (int v = have; v < kSchemaVersion; ++v) {
    const std::string bump = "PRAGMA user_version = " + std::to_string(v + 1);
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (!Exec(kMigrations[v]) || !Exec(bump.c_str()) || !Exec("COMMIT")) {
      *error = "migration to schema version " + std::to_string(v + 1) + " failed: " + sqlite3_errmsg(m_Db);
      // The message is built before this, because the rollback would replace the text
      // sqlite3_errmsg returns.
      Exec("ROLLBACK");
      return false;
    }
  }
  return true;
}

// Fills m_Statements in the order of kSql, which is what lets Get use a Statement as an index. A
// text naming an unknown table or column fails here, at the start, and not at its first use. On
// failure the statements made so far stay in the list for Open to finalize.
bool SqliteStore::Prepare(std::string* error) {
  for (const char* sql : kSql) {
    sqlite3_stmt* s = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept for long and used
    // often.
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      *error = std::string("cannot prepare \"") + sql + "\": " + sqlite3_errmsg(m_Db);
      return false;
    }
    m_Statements.push_back(s);
  }
  return true;
}

// Gives null when the statements are not prepared; Stmt turns that into an error at Step.
sqlite3_stmt* SqliteStore::Get(Statement s) {
  return static_cast<size_t>(s) < m_Statements.size() ? m_Statements[static_cast<size_t>(s)] : nullptr;
}

// Fails when a transaction is already open, since SQLite does not nest BEGIN. Methods that write
// call this once, and their helpers work inside that transaction.
bool SqliteStore::Begin() {
  return Stmt(Get(kBegin)).Done();
}

// A COMMIT can fail and leave the transaction open, for instance when the database is busy. It is
// rolled back then, so that the next Begin does not fail because of it.
bool SqliteStore::Commit() {
  if (Stmt(Get(kCommit)).Done()) return true;
  Rollback();
  return false;
}

void SqliteStore::Rollback() {
  // After some errors, such as a full disk, SQLite may have rolled back by itself. Autocommit is
  // then on again and a ROLLBACK would only fail.
  if (sqlite3_get_autocommit(m_Db) == 0) Stmt(Get(kRollback)).Done();
}

// The Locked methods expect the caller to hold m_Mutex. Code that already has the lock must use
// this one and not AccountExists, which would try to take it again.
bool SqliteStore::AccountExistsLocked(uint64_t id) {
  Stmt s(Get(kAccountExists));
  return s.Int(1, Key(id)).Step() == SQLITE_ROW;
}

// The id is entered in issued and accounts in one transaction. Both use it as their primary key,
// so an id that is already in either table makes an insert fail and the whole call is undone. Id 0
// is refused before anything is written.
bool SqliteStore::CreateAccount(uint64_t id) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || id == 0 || !Begin()) return false;
  const bool ok =
      Stmt(Get(kIssue)).Int(1, Key(id)).Done() &&
      Stmt(Get(kInsertAccount)).Int(1, Key(id)).Int(2, static_cast<int64_t>(std::time(nullptr))).Done();
  if (!ok) {
    Rollback();
    return false;
  }
  return Commit();
}

bool SqliteStore::AccountExists(uint64_t id) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Db != nullptr && AccountExistsLocked(id);
}

// False when the account does not exist or the store is closed, and out is then untouched. The
// column numbers below follow the order of the kLoadUser text, so a column added there belongs at
// the end or moves every number after it.
bool SqliteStore::LoadUser(uint64_t id, proto::UserValues* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadUser));
  if (s.Int(1, Key(id)).Step() != SQLITE_ROW) return false;
  sqlite3_stmt* r = s.Raw();
  out->account = id;
  out->level = sqlite3_column_int(r, 0);
  out->gold = sqlite3_column_int(r, 1);
  out->jewel = sqlite3_column_int(r, 2);
  // An account that never saved a costume has NULL here, and out->costume keeps the values the
  // caller gave it.
  ReadInts<proto::kCostumeValues>(r, 3, out->costume);
  out->enterPoint = sqlite3_column_int(r, 4);
  out->sp = sqlite3_column_int(r, 5);
  out->maxSp = sqlite3_column_int(r, 6);
  out->grade = sqlite3_column_int(r, 7);
  out->score = sqlite3_column_int(r, 8);
  out->winStreak = sqlite3_column_int(r, 9);
  out->arenaCount = sqlite3_column_int(r, 10);
  out->attendDay = sqlite3_column_int(r, 11);
  out->invenSlots = sqlite3_column_int(r, 12);
  out->buddyPoint = sqlite3_column_int(r, 13);
  out->exp = sqlite3_column_int(r, 14);
  out->mp = sqlite3_column_int(r, 15);
  std::memset(out->nickName, 0, sizeof out->nickName);
  const unsigned char* nick = sqlite3_column_text(r, 16);
  if (nick != nullptr)
    std::strncpy(out->nickName, reinterpret_cast<const char*>(nick), proto::kNickFieldSize);
  return true;
}

// Writes the whole set of values, so the caller should load, change and save. Score, attendDay and
// nickName are not part of the statement: a change to them in v is not stored. The score moves
// through ApplyArenaResult and the nickname through SetNick.
bool SqliteStore::SaveUser(uint64_t id, const proto::UserValues& v) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  const IntBlob<proto::kCostumeValues> costume(v.costume);
  Stmt s(Get(kSaveUser));
  s.Int(1, Key(id))
      .Int(2, v.level)
      .Int(3, v.gold)
      .Int(4, v.jewel)
      .Blob(5, costume.bytes, sizeof costume.bytes);
  s.Int(6, v.enterPoint)
      .Int(7, v.sp)
      .Int(8, v.maxSp)
      .Int(9, v.grade)
      .Int(10, v.winStreak)
      .Int(11, v.arenaCount);
  s.Int(12, v.invenSlots).Int(13, v.buddyPoint).Int(14, v.exp).Int(15, v.mp);
  // An unknown id is no error to SQLite, it merely changes no row. Asking for exactly one changed
  // row turns that into false. A save with unchanged values still counts its row.
  if (!s.Done() || sqlite3_changes(m_Db) != 1) {
    Rollback();
    return false;
  }
  return Commit();
}

// The columns are NULL until the first SavePlay, and ReadBytes then leaves those arrays as the
// caller set them. The caller should therefore pass a PlayValues with its starting values in
// place.
bool SqliteStore::LoadPlay(uint64_t id, proto::PlayValues* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadPlay));
  if (s.Int(1, Key(id)).Step() != SQLITE_ROW) return false;
  out->account = id;
  ReadBytes(s.Raw(), 0, out->storyOpen, sizeof out->storyOpen);
  ReadBytes(s.Raw(), 1, out->storyUse, sizeof out->storyUse);
  ReadBytes(s.Raw(), 2, out->stageClear, sizeof out->stageClear);
  ReadBytes(s.Raw(), 3, out->dungeonClear, sizeof out->dungeonClear);
  ReadBytes(s.Raw(), 4, out->raidTimes, sizeof out->raidTimes);
  ReadBytes(s.Raw(), 5, out->eventTimes, sizeof out->eventTimes);
  return true;
}

// Stores the arrays byte for byte at their present size. Changing the size of one in PlayValues
// makes LoadPlay pass over the blobs already stored for it, so that needs a migration.
bool SqliteStore::SavePlay(uint64_t id, const proto::PlayValues& v) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  Stmt s(Get(kSavePlay));
  s.Int(1, Key(id)).Blob(2, v.storyOpen, sizeof v.storyOpen).Blob(3, v.storyUse, sizeof v.storyUse);
  s.Blob(4, v.stageClear, sizeof v.stageClear).Blob(5, v.dungeonClear, sizeof v.dungeonClear);
  s.Blob(6, v.raidTimes, sizeof v.raidTimes).Blob(7, v.eventTimes, sizeof v.eventTimes);
  if (!s.Done() || sqlite3_changes(m_Db) != 1) {
    Rollback();
    return false;
  }
  return Commit();
}

// Returns the units in the order they were first saved, as saving one again keeps its rowid. An
// account without units, or an unknown one, gives an empty list and true; false means the read
// failed, and out may then hold the rows read up to that point.
bool SqliteStore::LoadUnits(uint64_t id, std::vector<proto::UnitValues>* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  out->clear();
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadUnits));
  s.Int(1, Key(id));
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    proto::UnitValues u;
    sqlite3_stmt* r = s.Raw();
    u.hero = sqlite3_column_int(r, 0);
    ReadInts<proto::kUnitEquipValues>(r, 1, u.equip);
    u.level = sqlite3_column_int(r, 2);
    u.hp = sqlite3_column_int(r, 3);
    u.awaken = sqlite3_column_int(r, 4);
    u.exp = sqlite3_column_int(r, 5);
    ReadInts<proto::kPositionBuffs>(r, 6, u.posBuff);
    out->push_back(u);
  }
  return rc == SQLITE_DONE;
}

// Adds a hero or overwrites the stored one. A hero outside 0 to kHeroIdMax is refused before a
// transaction is opened.
bool SqliteStore::SaveUnit(uint64_t id, const proto::UnitValues& v) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || v.hero < 0 || v.hero > kHeroIdMax || !Begin()) return false;
  bool ok = AccountExistsLocked(id);
  // The limit concerns new heroes only: an account with kUnitsPerAccountMax units can still save
  // those it has. The count and the insert share one write transaction, so another process can't
  // add a unit between them.
  if (ok && Stmt(Get(kUnitExists)).Int(1, Key(id)).Int(2, v.hero).Step() != SQLITE_ROW) {
    Stmt count(Get(kCountUnits));
    ok = count.Int(1, Key(id)).Step() == SQLITE_ROW &&
         sqlite3_column_int(count.Raw(), 0) < kUnitsPerAccountMax;
  }
  if (ok) {
    const IntBlob<proto::kUnitEquipValues> equip(v.equip);
    const IntBlob<proto::kPositionBuffs> buffs(v.posBuff);
    Stmt s(Get(kSaveUnit));
    s.Int(1, Key(id)).Int(2, v.hero).Blob(3, equip.bytes, sizeof equip.bytes).Int(4, v.level).Int(5, v.hp);
    s.Int(6, v.awaken).Int(7, v.exp).Blob(8, buffs.bytes, sizeof buffs.bytes);
    ok = s.Done();
  }
  if (!ok) {
    Rollback();
    return false;
  }
  return Commit();
}

// Lists the occupied slots in slot order; an empty slot has no row and no entry. As in LoadUnits,
// false can come with part of the list.
bool SqliteStore::LoadItems(uint64_t id, std::vector<proto::ItemValues>* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  out->clear();
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadItems));
  s.Int(1, Key(id));
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    proto::ItemValues it;
    sqlite3_stmt* r = s.Raw();
    it.slot = sqlite3_column_int(r, 0);
    it.kind = sqlite3_column_int(r, 1);
    it.upgrade = sqlite3_column_int(r, 2);
    it.enforceExp = sqlite3_column_int(r, 3);
    it.grade = sqlite3_column_int(r, 4);
    it.isNew = sqlite3_column_int(r, 5);
    // Read as 64 bits, unlike its neighbours.
    it.time = sqlite3_column_int64(r, 6);
    it.count = sqlite3_column_int(r, 7);
    ReadInts<proto::kItemListValues>(r, 8, it.jewel);
    ReadBytes(r, 9, it.optType, sizeof it.optType);
    ReadInts<proto::kItemListValues>(r, 10, it.optValue);
    out->push_back(it);
  }
  return rc == SQLITE_DONE;
}

bool SqliteStore::SaveItem(uint64_t id, const proto::ItemValues& v) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || v.slot < 0 || v.slot >= proto::kItemSlots || !Begin()) return false;
  bool ok = AccountExistsLocked(id);
  // A negative kind stands for an empty slot, so saving it removes the row. Stored rows thus
  // always have a kind of 0 or more, and LoadItems has no empty entries to skip.
  if (ok && v.kind < 0) {
    ok = Stmt(Get(kDeleteItem)).Int(1, Key(id)).Int(2, v.slot).Done();
  } else if (ok) {
    const IntBlob<proto::kItemListValues> jewel(v.jewel);
    const IntBlob<proto::kItemListValues> optValue(v.optValue);
    Stmt s(Get(kSaveItem));
    s.Int(1, Key(id)).Int(2, v.slot).Int(3, v.kind).Int(4, v.upgrade).Int(5, v.enforceExp).Int(6, v.grade);
    s.Int(7, v.isNew).Int(8, v.time).Int(9, v.count).Blob(10, jewel.bytes, sizeof jewel.bytes);
    s.Blob(11, v.optType, sizeof v.optType).Blob(12, optValue.bytes, sizeof optValue.bytes);
    ok = s.Done();
  }
  if (!ok) {
    Rollback();
    return false;
  }
  return Commit();
}

// Succeeds as well when the slot is already empty or the account is unknown: the aim is that no
// row is left, and the number of deleted rows is not checked.
bool SqliteStore::DeleteItem(uint64_t id, int32_t slot) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || slot < 0 || slot >= proto::kItemSlots || !Begin()) return false;
  if (!Stmt(Get(kDeleteItem)).Int(1, Key(id)).Int(2, slot).Done()) {
    Rollback();
    return false;
  }
  return Commit();
}

bool SqliteStore::LoadMissions(uint64_t id, proto::MissionValues* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  *out = proto::MissionValues{};
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadMissions));
  s.Int(1, Key(id));
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    const int region = sqlite3_column_int(s.Raw(), 0);
    const int idx = sqlite3_column_int(s.Raw(), 1);
    // A row outside the present tables is skipped and does not fail the load. The region is tested
    // first because it then indexes kMissionRegionCount, which gives the limit for idx.
    if (region < 0 || region >= proto::kMissionRegions || idx < 0 ||
        idx >= proto::kMissionRegionCount[region])
      continue;
    out->state[region][idx] = static_cast<uint8_t>(sqlite3_column_int(s.Raw(), 2));
    out->progress[region][idx] = static_cast<uint8_t>(sqlite3_column_int(s.Raw(), 3));
    // Separates a stored mission whose state and progress are 0 from one that has no row.
    // SaveMissions writes only the entries marked so.
    out->present[region][idx] = true;
  }
  return rc == SQLITE_DONE;
}

// Writes the present missions in one transaction, so a failure part way leaves the stored set as
// it was. Missions that are not present are passed over, not deleted: clearing present on one does
// not remove its row.
bool SqliteStore::SaveMissions(uint64_t id, const proto::MissionValues& v) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  bool ok = AccountExistsLocked(id);
  // ok is part of both loop conditions, so the first failed write ends the loops.
  for (int r = 0; ok && r < proto::kMissionRegions; ++r)
    for (int m = 0; ok && m < proto::kMissionRegionCount[r]; ++m)
      if (v.present[r][m])
        ok = Stmt(Get(kSaveMission))
                 .Int(1, Key(id))
                 .Int(2, r)
                 .Int(3, m)
                 .Int(4, v.state[r][m])
                 .Int(5, v.progress[r][m])
                 .Done();
  if (!ok) {
    Rollback();
    return false;
  }
  return Commit();
}

bool SqliteStore::LoadParty(uint64_t id, int32_t out[proto::kPartySlots]) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Set before any return, so the caller has an empty party even when this gives false. An account
  // that exists but never saved a party gives the same values with true.
  for (int i = 0; i < proto::kPartySlots; ++i) out[i] = -1;
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadParty));
  if (s.Int(1, Key(id)).Step() != SQLITE_ROW) return false;
  ReadInts<proto::kPartySlots>(s.Raw(), 0, out);
  return true;
}

// Stores the slots as they are, without checking that the heroes belong to the account. An unknown
// account changes no row and gives false.
bool SqliteStore::SaveParty(uint64_t id, const int32_t party[proto::kPartySlots]) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  const IntBlob<proto::kPartySlots> blob(party);
  if (!Stmt(Get(kSaveParty)).Int(1, Key(id)).Blob(2, blob.bytes, sizeof blob.bytes).Done() ||
      sqlite3_changes(m_Db) != 1) {
    Rollback();
    return false;
  }
  return Commit();
}

// Puts a gift in one box of the account. giftId may be null; otherwise it is set only after the
// commit, so the caller never gets the number of a gift that was not stored.
bool SqliteStore::AddGift(uint64_t id, GiftBox box, int32_t code, int32_t amount, const std::string& text,
                          int32_t* giftId) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  if (!AccountExistsLocked(id) || !Stmt(Get(kAddGift))
                                       .Int(1, Key(id))
                                       .Int(2, static_cast<int>(box))
                                       .Int(3, code)
                                       .Int(4, amount)
                                       .Text(5, text.c_str())
                                       .Int(6, static_cast<int64_t>(std::time(nullptr)))
                                       .Done()) {
    Rollback();
    return false;
  }
  // Read before the lock is released, as the value belongs to the connection and the next insert
  // through it would change it.
  const int64_t row = sqlite3_last_insert_rowid(m_Db);
  if (!Commit()) return false;
  if (giftId != nullptr) *giftId = static_cast<int32_t>(row);
  return true;
}

// Lists the gifts not yet taken, oldest first, up to limit. The limit goes straight to SQL, where
// 0 gives none and a negative number means no limit.
bool SqliteStore::LoadGifts(uint64_t id, GiftBox box, int limit, std::vector<StoredGift>* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  out->clear();
  if (m_Db == nullptr) return false;
  Stmt s(Get(kLoadGifts));
  s.Int(1, Key(id)).Int(2, static_cast<int>(box)).Int(3, limit);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    StoredGift g;
    g.id = sqlite3_column_int(s.Raw(), 0);
    g.code = sqlite3_column_int(s.Raw(), 1);
    g.amount = sqlite3_column_int(s.Raw(), 2);
    const unsigned char* text = sqlite3_column_text(s.Raw(), 3);
    if (text != nullptr) g.text = reinterpret_cast<const char*>(text);
    g.created = sqlite3_column_int64(s.Raw(), 4);
    out->push_back(std::move(g));
  }
  return rc == SQLITE_DONE;
}

// Marks a gift as taken and says which case it was. The gift's contents are not credited here; the
// caller does that on kTaken. The account and the box must match as well, so a gift of another
// account is kUnknown.
TakeGiftResult SqliteStore::TakeGift(uint64_t id, GiftBox box, int32_t giftId) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return TakeGiftResult::kFailed;
  if (!Stmt(Get(kTakeGift))
           .Int(1, Key(id))
           .Int(2, static_cast<int>(box))
           .Int(3, giftId)
           .Int(4, static_cast<int64_t>(std::time(nullptr)))
           .Done()) {
    Rollback();
    return TakeGiftResult::kFailed;
  }
  // The UPDATE asks for taken IS NULL, so of two calls for one gift only the first changes a row.
  // This makes the answer kTaken possible once per gift.
  if (sqlite3_changes(m_Db) == 1) return Commit() ? TakeGiftResult::kTaken : TakeGiftResult::kFailed;
  bool known = false;
  {
    Stmt q(Get(kGiftTaken));
    // Nothing was changed, so a row that exists must have been taken earlier. Its presence is
    // enough, and the column's value is not read.
    known = q.Int(1, Key(id)).Int(2, static_cast<int>(box)).Int(3, giftId).Step() == SQLITE_ROW;
  }
  Rollback();
  return known ? TakeGiftResult::kAlreadyTaken : TakeGiftResult::kUnknown;
}

// True unless the search ran to its end without a match. A closed store or a failed read also
// counts as taken, so an error can't pass for a free name.
bool SqliteStore::NickTaken(const std::string& nick) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr) return true;
  Stmt s(Get(kNickTaken));
  return s.Text(1, nick.c_str()).Step() != SQLITE_DONE;
}

// NickTaken is only a first answer, since the name may go to someone else between the two calls.
// This write decides, and false covers a name already held, an unknown account and a failed write
// alike.
bool SqliteStore::SetNick(uint64_t id, const std::string& nick) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  // The unique index refuses a nickname another account holds.
  if (!Stmt(Get(kSetNick)).Int(1, Key(id)).Text(2, nick.c_str()).Done() || sqlite3_changes(m_Db) != 1) {
    Rollback();
    return false;
  }
  return Commit();
}

// Stores a trade and tells whether the same account made one with the same kind, a, b and c within
// the window. A repeat is stored too and the decision is left to the caller; false means that
// nothing was stored, whatever repeated says.
bool SqliteStore::RecordTrade(uint64_t id, TradeKind kind, int32_t a, int32_t b, int32_t c, int windowSeconds,
                              bool* repeated) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  *repeated = false;
  if (m_Db == nullptr || !Begin()) return false;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  {
    // Looks before the insert, as the new row would otherwise match itself. The window includes
    // its edge: with windowSeconds 60 and now 1000, a trade at 940 counts as a repeat and one at
    // 939 does not.
    Stmt q(Get(kTradeRepeated));
    *repeated = q.Int(1, Key(id))
                    .Int(2, static_cast<int>(kind))
                    .Int(3, a)
                    .Int(4, b)
                    .Int(5, c)
                    .Int(6, now - windowSeconds)
                    .Step() == SQLITE_ROW;
  }
  if (!Stmt(Get(kRecordTrade))
           .Int(1, Key(id))
           .Int(2, static_cast<int>(kind))
           .Int(3, a)
           .Int(4, b)
           .Int(5, c)
           .Int(6, now)
           .Done()) {
    Rollback();
    return false;
  }
  return Commit();
}

// Adding a code again replaces its reward. Its rows in coupon_uses stay, so accounts that used the
// code before can't use it for the new reward.
bool SqliteStore::AddCoupon(const std::string& code, int32_t rewardCode, int32_t amount) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return false;
  if (!Stmt(Get(kAddCoupon)).Text(1, code.c_str()).Int(2, rewardCode).Int(3, amount).Done()) {
    Rollback();
    return false;
  }
  return Commit();
}

// Checks that the code exists, notes its use and adds the reward as a gift in the mail box, with
// text as its message. The order of the answers follows: a code that does not exist is kUnknown,
// one this account has used is kUsedBefore.
CouponResult SqliteStore::UseCoupon(uint64_t id, const std::string& code, const std::string& text) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return CouponResult::kFailed;
  int32_t reward = 0, amount = 0;
  bool known = false;
  {
    Stmt q(Get(kFindCoupon));
    if (q.Text(1, code.c_str()).Step() == SQLITE_ROW) {
      known = true;
      reward = sqlite3_column_int(q.Raw(), 0);
      amount = sqlite3_column_int(q.Raw(), 1);
    }
  }
  if (!known) {
    Rollback();
    return CouponResult::kUnknown;
  }
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The primary key of account and code allows one row per pair. A second use is passed over by ON
  // CONFLICT DO NOTHING, so Done is still true and the count of changed rows below shows it. An
  // unknown account breaks the foreign key instead, which makes the insert fail.
  if (!Stmt(Get(kUseCoupon)).Int(1, Key(id)).Text(2, code.c_str()).Int(3, now).Done()) {
    Rollback();
    return CouponResult::kFailed;
  }
  if (sqlite3_changes(m_Db) != 1) {
    Rollback();
    return CouponResult::kUsedBefore;
  }
  // The use and the reward commit together: a code is never spent without its gift.
  if (!Stmt(Get(kAddGift))
           .Int(1, Key(id))
           .Int(2, static_cast<int>(GiftBox::kMail))
           .Int(3, reward)
           .Int(4, amount)
           .Text(5, text.c_str())
           .Int(6, now)
           .Done()) {
    Rollback();
    return CouponResult::kFailed;
  }
  return Commit() ? CouponResult::kGiven : CouponResult::kFailed;
}

// Credits the points earned since the stored clock and returns the new sp with the seconds to the
// next point. Nothing runs between calls: the time passed is worked out whenever this is called.
// sp and nextSeconds are written only when the commit succeeded.
bool SqliteStore::GenerateSp(uint64_t id, int secondsPerPoint, int64_t now, int32_t* sp,
                             int32_t* nextSeconds) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || secondsPerPoint <= 0 || !Begin()) return false;
  int64_t have = 0, most = 0, clock = 0;
  {
    Stmt q(Get(kLoadSpClock));
    if (q.Int(1, Key(id)).Step() != SQLITE_ROW) {
      Rollback();
      return false;
    }
    have = sqlite3_column_int64(q.Raw(), 0);
    most = sqlite3_column_int64(q.Raw(), 1);
    clock = sqlite3_column_int64(q.Raw(), 2);
  }
  // A full account, a clock never started or one in the future starts counting now.
  if (have >= most || clock <= 0 || clock > now) {
    // have is not cut here, so an account holding more than its maximum keeps the surplus.
    // Restarting the clock means that time spent full earns nothing once points are used.
    clock = now;
  } else {
    // Only whole points are credited, and the clock moves by just the time they cost. With 300
    // seconds a point, 3 points, a maximum of 10, a clock of 1000 and now 1750, two points are
    // added, the clock becomes 1600 and the next point is 150 seconds away. Setting the clock to
    // now instead would lose those 150 seconds at each call.
    const int64_t points = (now - clock) / secondsPerPoint;
    have = std::min(most, have + points);
    // On reaching the maximum the remainder is dropped and the clock starts again from now, so
    // nextSeconds is then a full secondsPerPoint.
    clock = have >= most ? now : clock + points * secondsPerPoint;
  }
  if (!Stmt(Get(kSaveSpClock)).Int(1, Key(id)).Int(2, have).Int(3, clock).Done()) {
    Rollback();
    return false;
  }
  if (!Commit()) return false;
  *sp = static_cast<int32_t>(have);
  *nextSeconds = static_cast<int32_t>(secondsPerPoint - (now - clock));
  return true;
}

// An account without a nickname is never found, as the statement leaves those out. False means
// either no match or a failed read, and id is then untouched.
bool SqliteStore::FindNick(const std::string& nick, uint64_t* id) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr) return false;
  Stmt s(Get(kFindNick));
  if (s.Text(1, nick.c_str()).Step() != SQLITE_ROW) return false;
  *id = static_cast<uint64_t>(sqlite3_column_int64(s.Raw(), 0));
  return true;
}

// Serves both kLoadBuddies and kLoadBuddyRequests, whose texts must return the same eight columns
// in the same order. A request has no support time, so its text gives 0 there. Rows come in the
// order they were added, and the caller holds m_Mutex.
bool SqliteStore::LoadBuddyRows(Statement st, uint64_t id, int limit, std::vector<StoredBuddy>* out) {
  out->clear();
  Stmt s(Get(st));
  s.Int(1, Key(id)).Int(2, limit);
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    StoredBuddy b;
    b.account = static_cast<uint64_t>(sqlite3_column_int64(s.Raw(), 0));
    b.score = sqlite3_column_int(s.Raw(), 1);
    b.level = sqlite3_column_int(s.Raw(), 2);
    b.leader = LeaderOf(s.Raw(), 3);
    b.grade = sqlite3_column_int(s.Raw(), 4);
    b.buddyPoint = sqlite3_column_int(s.Raw(), 5);
    b.supportAt = sqlite3_column_int64(s.Raw(), 6);
    b.nick = TextOf(s.Raw(), 7);
    out->push_back(std::move(b));
  }
  return rc == SQLITE_DONE;
}

bool SqliteStore::LoadBuddies(uint64_t id, int limit, std::vector<StoredBuddy>* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  out->clear();
  return m_Db != nullptr && LoadBuddyRows(kLoadBuddies, id, limit, out);
}

bool SqliteStore::LoadBuddyRequests(uint64_t id, int limit, std::vector<StoredBuddy>* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  out->clear();
  return m_Db != nullptr && LoadBuddyRows(kLoadBuddyRequests, id, limit, out);
}

// For statements that return a single count for an account. COUNT(*) gives a row even when nothing
// matches, so -1 means the read failed and can't be mistaken for 0.
int64_t SqliteStore::CountLocked(Statement st, uint64_t id) {
  Stmt s(Get(st));
  return s.Int(1, Key(id)).Step() == SQLITE_ROW ? sqlite3_column_int64(s.Raw(), 0) : -1;
}

// Looking in one direction is enough, because BefriendLocked inserts the rows of both directions
// in one transaction and kDeleteBuddies removes both.
bool SqliteStore::IsBuddyLocked(uint64_t id, uint64_t other) {
  Stmt s(Get(kIsBuddy));
  return s.Int(1, Key(id)).Int(2, Key(other)).Step() == SQLITE_ROW;
}

// The shared core of MakeBuddies and AnswerBuddyRequest. It runs inside BuddyWrite, which undoes
// the first row if the second fails. Both accounts must exist and both must have room for one
// more.
BuddyResult SqliteStore::BefriendLocked(uint64_t a, uint64_t b, int most) {
  if (a == b || !AccountExistsLocked(a) || !AccountExistsLocked(b)) return BuddyResult::kRefused;
  // Comes before the limits, so a pair that is already there succeeds even when one of the lists
  // is full.
  if (IsBuddyLocked(a, b)) return BuddyResult::kDone;
  const int64_t na = CountLocked(kCountBuddies, a), nb = CountLocked(kCountBuddies, b);
  if (na < 0 || nb < 0) return BuddyResult::kFailed;
  // With most 50, an account that has 49 buddies may gain one and an account that has 50 may not.
  if (na >= most || nb >= most) return BuddyResult::kRefused;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // One statement at a time: the same prepared statement serves both directions, and it is reset
  // only when its Stmt goes.
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}})
    if (!Stmt(Get(kInsertBuddy)).Int(1, Key(from)).Int(2, Key(to)).Int(3, now).Done())
      return BuddyResult::kFailed;
  // Removes the requests of either direction, since both may have asked the other before one of
  // them answered.
  return Stmt(Get(kDropBuddyRequests)).Int(1, Key(a)).Int(2, Key(b)).Done() ? BuddyResult::kDone
                                                                            : BuddyResult::kFailed;
}

// Wraps the buddy writes in the lock and one transaction: kDone commits, and any other answer
// undoes what step wrote and is passed on. step runs with m_Mutex held, so it may use the Locked
// helpers but no method that takes the lock. Its Stmt objects are gone when it returns, so no read
// is open at the commit.
BuddyResult SqliteStore::BuddyWrite(const std::function<BuddyResult()>& step) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || !Begin()) return BuddyResult::kFailed;
  const BuddyResult r = step();
  if (r != BuddyResult::kDone) {
    Rollback();
    return r;
  }
  return Commit() ? BuddyResult::kDone : BuddyResult::kFailed;
}

// The row is stored under to as target and from as requester, hence the order of the binds. Asking
// oneself, an unknown account or someone who is already a buddy is refused.
BuddyResult SqliteStore::AddBuddyRequest(uint64_t from, uint64_t to, int most) {
  return BuddyWrite([&] {
    if (from == to || !AccountExistsLocked(from) || !AccountExistsLocked(to) || IsBuddyLocked(from, to))
      return BuddyResult::kRefused;
    {
      Stmt q(Get(kHasBuddyRequest));
      // Asking again while the first request waits is a success that writes nothing. It is tested
      // ahead of the limit, so a full list does not refuse a request it already holds.
      if (q.Int(1, Key(to)).Int(2, Key(from)).Step() == SQLITE_ROW) return BuddyResult::kDone;
    }
    const int64_t waiting = CountLocked(kCountBuddyRequests, to);
    if (waiting < 0) return BuddyResult::kFailed;
    // The limit counts the requests waiting for the receiver, not those the sender has made.
    if (waiting >= most) return BuddyResult::kRefused;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    return Stmt(Get(kAddBuddyRequest)).Int(1, Key(to)).Int(2, Key(from)).Int(3, now).Done()
               ? BuddyResult::kDone
               : BuddyResult::kFailed;
  });
}

// Makes the two buddies without a request having to exist; requests between them are cleared all
// the same.
BuddyResult SqliteStore::MakeBuddies(uint64_t a, uint64_t b, int most) {
  return BuddyWrite([&] { return BefriendLocked(a, b, most); });
}

// id is the one who was asked and requester the one who asked; without that request the answer is
// refused. When accepting is refused because a list is full, the transaction is undone and the
// request goes on waiting.
BuddyResult SqliteStore::AnswerBuddyRequest(uint64_t id, uint64_t requester, bool accept, int most) {
  return BuddyWrite([&] {
    {
      Stmt q(Get(kHasBuddyRequest));
      if (q.Int(1, Key(id)).Int(2, Key(requester)).Step() != SQLITE_ROW) return BuddyResult::kRefused;
    }
    if (accept) return BefriendLocked(id, requester, most);
    return Stmt(Get(kDropBuddyRequests)).Int(1, Key(id)).Int(2, Key(requester)).Done() ? BuddyResult::kDone
                                                                                       : BuddyResult::kFailed;
  });
}

// Ends the friendship for both sides. The times of the last support and the last point are kept in
// the deleted rows and go with them.
BuddyResult SqliteStore::DeleteBuddy(uint64_t id, uint64_t friendId) {
  return BuddyWrite([&] {
    if (!IsBuddyLocked(id, friendId)) return BuddyResult::kRefused;
    return Stmt(Get(kDeleteBuddies)).Int(1, Key(id)).Int(2, Key(friendId)).Done() ? BuddyResult::kDone
                                                                                  : BuddyResult::kFailed;
  });
}

// The clock belongs to the row from id to friendId, so the two sides of a friendship wait
// independently. With coolSeconds 3600 and a last use at 10000, a call at 13599 is refused and one
// at 13600 passes. 0 means never used.
BuddyResult SqliteStore::UseBuddySupport(uint64_t id, uint64_t friendId, int64_t now, int coolSeconds) {
  return BuddyWrite([&] {
    int64_t last = 0;
    {
      Stmt q(Get(kLoadBuddyClock));
      if (q.Int(1, Key(id)).Int(2, Key(friendId)).Step() != SQLITE_ROW) return BuddyResult::kRefused;
      last = sqlite3_column_int64(q.Raw(), 0);
    }
    // A clock in the future (the server's clock was set back) does not hold the friend for ever.
    if (last > 0 && last <= now && now - last < coolSeconds) return BuddyResult::kRefused;
    return Stmt(Get(kSetSupportAt)).Int(1, Key(id)).Int(2, Key(friendId)).Int(3, now).Done()
               ? BuddyResult::kDone
               : BuddyResult::kFailed;
  });
}

// friendId receives the points, while the time is kept in the giver's row, so each giver has a
// window per friend.
BuddyResult SqliteStore::GiveBuddyPoint(uint64_t id, uint64_t friendId, int32_t points, int64_t now,
                                        int windowSeconds) {
  return BuddyWrite([&] {
    int64_t last = 0;
    {
      Stmt q(Get(kLoadBuddyClock));
      if (q.Int(1, Key(id)).Int(2, Key(friendId)).Step() != SQLITE_ROW) return BuddyResult::kRefused;
      last = sqlite3_column_int64(q.Raw(), 1);
    }
    // The same test as in UseBuddySupport: a last time of 0 or one in the future does not block.
    if (last > 0 && last <= now && now - last < windowSeconds) return BuddyResult::kRefused;
    // Evaluated from left to right, so sqlite3_changes speaks of the last statement, the one that
    // adds the points. The row for the time needs no such check, as it was found just above in the
    // same transaction.
    const bool ok = Stmt(Get(kSetPointAt)).Int(1, Key(id)).Int(2, Key(friendId)).Int(3, now).Done() &&
                    Stmt(Get(kAddBuddyPoint)).Int(1, Key(friendId)).Int(2, points).Done() &&
                    sqlite3_changes(m_Db) == 1;
    return ok ? BuddyResult::kDone : BuddyResult::kFailed;
  });
}

// Gives the account's place, the number of ranked accounts and the top lines. Only accounts with a
// nickname are ranked; for others rank and score stay 0 and the call still succeeds.
bool SqliteStore::LoadRanking(uint64_t id, int limit, int32_t* rank, int32_t* ranked, int32_t* score,
                              std::vector<StoredRank>* top) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  *rank = *ranked = *score = 0;
  top->clear();
  // One read transaction, so that the rank, the count and the lines agree with each other; it
  // takes no write lock, so another process's writes go on meanwhile.
  if (m_Db == nullptr || !Stmt(Get(kBeginRead)).Done()) return false;
  bool ok = true;
  {
    Stmt q(Get(kRankOf));
    const int rc = q.Int(1, Key(id)).Step();
    if (rc == SQLITE_ROW) {
      *score = sqlite3_column_int(q.Raw(), 0);
      const int64_t created = sqlite3_column_int64(q.Raw(), 1);
      Stmt above(Get(kRankAbove));
      // The rank is one more than the number of accounts ahead. Ties go to the earlier created,
      // then to the smaller id, which must match the ORDER BY of kRankTop or the rank would
      // disagree with the list. With scores 50, 40 and 40 the ranks are 1, 2 and 3.
      ok = above.Int(1, *score).Int(2, created).Int(3, Key(id)).Step() == SQLITE_ROW;
      if (ok) *rank = static_cast<int32_t>(sqlite3_column_int64(above.Raw(), 0) + 1);
    } else {
      // No row means an account that is unknown or has no nickname, which is a valid answer; any
      // other code is a failed read.
      ok = rc == SQLITE_DONE;
    }
  }
  {
    Stmt n(Get(kRankedCount));
    ok = ok && n.Step() == SQLITE_ROW;
    if (ok) *ranked = static_cast<int32_t>(sqlite3_column_int64(n.Raw(), 0));
  }
  {
    Stmt s(Get(kRankTop));
    s.Int(1, limit);
    int rc = SQLITE_DONE;
    // ok is tested first, so after an earlier failure the list is not read at all.
    while (ok && (rc = s.Step()) == SQLITE_ROW) {
      StoredRank line;
      line.nick = TextOf(s.Raw(), 0);
      line.score = sqlite3_column_int(s.Raw(), 1);
      line.grade = sqlite3_column_int(s.Raw(), 2);
      line.leader = LeaderOf(s.Raw(), 3);
      top->push_back(std::move(line));
    }
    ok = ok && rc == SQLITE_DONE;
  }
  // Nothing was written, so a rollback ends the read transaction as well as a commit would. The
  // blocks above have already reset their statements.
  Rollback();
  return ok;
}

// Adds gain to the winner's score and extends the streak, adds loss to the loser's score and sets
// the streak to 0. loss is added as it stands, not subtracted, so it must be negative to lower the
// score.
bool SqliteStore::ApplyArenaResult(uint64_t winner, uint64_t loser, int32_t gain, int32_t loss) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_Db == nullptr || winner == loser || !Begin()) return false;
  // Both accounts change together or neither does.
  const bool won = Stmt(Get(kArenaWin)).Int(1, Key(winner)).Int(2, gain).Done() && sqlite3_changes(m_Db) == 1;
  const bool lost =
      won && Stmt(Get(kArenaLoss)).Int(1, Key(loser)).Int(2, loss).Done() && sqlite3_changes(m_Db) == 1;
  if (!lost) {
    Rollback();
    return false;
  }
  return Commit();
}

}  // namespace server
