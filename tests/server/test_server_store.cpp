// The store on both back ends: its schema version and migration, what a reopened database still
// holds, the bounds it keeps, a database from a newer server refused rather than damaged, and
// the once-only writes kept by two stores sharing one database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "StoreBackends.h"
#include "server/PgStore.h"
#include "server/ServerLog.h"
#include "server/SqliteStore.h"
#include "server/StoreSelect.h"

namespace {

using servertest::Backend;

class StoreFile : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_store_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    path = m_Dir + "/server.db";
    EV_MAKE_TEST_DATABASE(database, servertest::CurrentBackend(), m_Dir);
  }
  void TearDown() override { std::system(("rm -rf " + m_Dir).c_str()); }

  // The store of the test's back end, opened on its database.
  std::unique_ptr<server::IGameStore> Open(int* version = nullptr) {
    server::OpenedStore opened;
    std::string error;
    EXPECT_TRUE(server::OpenGameStore(database.Db(), 4, &opened, &error)) << error;
    if (version != nullptr) *version = opened.schemaVersion;
    return std::move(opened.store);
  }

  std::string path;
  servertest::TestDatabase database;

 private:
  std::string m_Dir;
};

TEST_P(StoreFile, EveryAreaSurvivesAReopen) {
  {
    int version = 0;
    const auto opened = Open(&version);
    ASSERT_NE(opened, nullptr);
    server::IGameStore& store = *opened;
    EXPECT_EQ(version, server::SqliteStore::kSchemaVersion);
    ASSERT_TRUE(store.CreateAccount(0x8000000000000001ull));
    EXPECT_FALSE(store.CreateAccount(0x8000000000000001ull)) << "a number is issued once";
    EXPECT_FALSE(store.CreateAccount(0));

    proto::UserValues u;
    u.gold = 777;
    u.costume[2] = 5;
    u.maxSp = 11;
    ASSERT_TRUE(store.SaveUser(0x8000000000000001ull, u));
    EXPECT_FALSE(store.SaveUser(42, u)) << "no such account";
    proto::PlayValues p;
    p.stageClear[374] = 2;
    p.eventTimes[0] = 126;
    ASSERT_TRUE(store.SavePlay(0x8000000000000001ull, p));
    proto::UnitValues hero;
    hero.hero = 3;
    hero.equip[9] = 12;
    ASSERT_TRUE(store.SaveUnit(0x8000000000000001ull, hero));
    proto::ItemValues item;
    item.slot = 399;
    item.kind = 8;
    item.optType[7] = 3;
    ASSERT_TRUE(store.SaveItem(0x8000000000000001ull, item));
    proto::MissionValues m;
    m.present[3][14] = true;
    m.progress[3][14] = 201;
    ASSERT_TRUE(store.SaveMissions(0x8000000000000001ull, m));
    const int32_t party[4] = {3, 1, -1, 0};
    ASSERT_TRUE(store.SaveParty(0x8000000000000001ull, party));
  }
  const auto opened = Open();
  ASSERT_NE(opened, nullptr);
  server::IGameStore& store = *opened;
  const uint64_t id = 0x8000000000000001ull;
  proto::UserValues u;
  ASSERT_TRUE(store.LoadUser(id, &u));
  EXPECT_EQ(u.gold, 777);
  EXPECT_EQ(u.costume[2], 5);
  EXPECT_EQ(u.maxSp, 11);
  proto::PlayValues p;
  ASSERT_TRUE(store.LoadPlay(id, &p));
  EXPECT_EQ(p.stageClear[374], 2);
  EXPECT_EQ(p.eventTimes[0], 126);
  std::vector<proto::UnitValues> units;
  ASSERT_TRUE(store.LoadUnits(id, &units));
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].equip[9], 12);
  std::vector<proto::ItemValues> items;
  ASSERT_TRUE(store.LoadItems(id, &items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].optType[7], 3);
  proto::MissionValues m;
  ASSERT_TRUE(store.LoadMissions(id, &m));
  EXPECT_TRUE(m.present[3][14]);
  EXPECT_EQ(m.progress[3][14], 201);
  EXPECT_FALSE(m.present[0][0]);
  int32_t party[4];
  ASSERT_TRUE(store.LoadParty(id, party));
  EXPECT_EQ(party[0], 3);
  EXPECT_EQ(party[2], -1);
}

TEST_P(StoreFile, BoundsAreKept) {
  const auto opened = Open();
  ASSERT_NE(opened, nullptr);
  server::IGameStore& store = *opened;
  ASSERT_TRUE(store.CreateAccount(9));
  proto::ItemValues item;
  item.kind = 1;
  for (int32_t slot : {-1, 400}) {
    item.slot = slot;
    EXPECT_FALSE(store.SaveItem(9, item)) << slot;
  }
  // An empty kind empties the slot.
  item.slot = 5;
  ASSERT_TRUE(store.SaveItem(9, item));
  item.kind = -1;
  ASSERT_TRUE(store.SaveItem(9, item));
  std::vector<proto::ItemValues> items;
  ASSERT_TRUE(store.LoadItems(9, &items));
  EXPECT_TRUE(items.empty());

  proto::UnitValues hero;
  for (int i = 0; i < server::kUnitsPerAccountMax; ++i) {
    hero.hero = i;
    ASSERT_TRUE(store.SaveUnit(9, hero));
  }
  hero.hero = server::kUnitsPerAccountMax;
  EXPECT_FALSE(store.SaveUnit(9, hero)) << "one hero too many";
  hero.hero = 3;
  hero.level = 50;
  EXPECT_TRUE(store.SaveUnit(9, hero)) << "a hero already kept is updated";
  hero.hero = server::kHeroIdMax + 1;
  EXPECT_FALSE(store.SaveUnit(9, hero));
  std::vector<proto::UnitValues> units;
  ASSERT_TRUE(store.LoadUnits(9, &units));
  EXPECT_EQ(units.size(), static_cast<size_t>(server::kUnitsPerAccountMax));
  EXPECT_EQ(units[3].level, 50);
}

TEST_F(StoreFile, ADatabaseOfANewerSchemaIsRefusedAndLeftAlone) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE later (x); PRAGMA user_version = 99;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  server::SqliteStore store;
  std::string error;
  EXPECT_FALSE(store.Open(path, &error));
  EXPECT_NE(error.find("99"), std::string::npos) << error;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 99);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST_F(StoreFile, AFileThatIsNotADatabaseIsAClearError) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("this is not a database, just text that is long enough to be read as a header....", f);
  std::fclose(f);
  server::SqliteStore store;
  std::string error;
  EXPECT_FALSE(store.Open(path, &error));
  EXPECT_FALSE(error.empty());
}

// Two stores on one database, as two server processes hold them: each once-only write is
// applied once however the racing requests are spread over the two.
TEST_P(StoreFile, OnceOnlyWritesHoldAcrossTwoStoresOnOneDatabase) {
  const auto first = Open();
  const auto second = Open();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  server::IGameStore* stores[2] = {first.get(), second.get()};
  constexpr int kRounds = 12;
  constexpr int kRacers = 6;
  for (int round = 0; round < kRounds; ++round) {
    const uint64_t a = 1000 + 2 * static_cast<uint64_t>(round), b = a + 1;
    ASSERT_TRUE(first->CreateAccount(a));
    ASSERT_TRUE(second->CreateAccount(b));
    const std::string code = "ROUND" + std::to_string(round);
    ASSERT_TRUE(first->AddCoupon(code, 5001, 10));
    int32_t gift = 0;
    ASSERT_TRUE(second->AddGift(a, server::GiftBox::kSp, 7, 5, "sp", &gift));
    const std::string nick = "racer" + std::to_string(round);
    std::atomic<int> given{0}, usedBefore{0}, taken{0}, takenBefore{0}, nicks{0}, failed{0};
    std::vector<std::thread> racers;
    for (int r = 0; r < kRacers; ++r)
      racers.emplace_back([&, r] {
        server::IGameStore& s = *stores[r % 2];
        switch (s.UseCoupon(a, code, "Gift Code")) {
          case server::CouponResult::kGiven:
            ++given;
            break;
          case server::CouponResult::kUsedBefore:
            ++usedBefore;
            break;
          default:
            ++failed;
        }
        switch (s.TakeGift(a, server::GiftBox::kSp, gift)) {
          case server::TakeGiftResult::kTaken:
            ++taken;
            break;
          case server::TakeGiftResult::kAlreadyTaken:
            ++takenBefore;
            break;
          default:
            ++failed;
        }
        nicks += s.SetNick(r % 2 == 0 ? a : b, nick) ? 1 : 0;
      });
    for (std::thread& t : racers) t.join();
    ASSERT_EQ(failed, 0) << "round " << round;
    EXPECT_EQ(given, 1) << "round " << round;
    EXPECT_EQ(usedBefore, kRacers - 1);
    EXPECT_EQ(taken, 1) << "round " << round;
    EXPECT_EQ(takenBefore, kRacers - 1);
    // The same account may set its own nickname again; the other account never gets it.
    std::vector<server::StoredGift> mail;
    ASSERT_TRUE(second->LoadGifts(a, server::GiftBox::kMail, 100, &mail));
    EXPECT_EQ(mail.size(), 1u) << "round " << round << ": one reward for one code";
    proto::UserValues ua, ub;
    ASSERT_TRUE(first->LoadUser(a, &ua));
    ASSERT_TRUE(first->LoadUser(b, &ub));
    EXPECT_NE(std::string(ua.nickName) == nick, std::string(ub.nickName) == nick) << "round " << round;
    EXPECT_GE(nicks, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreFile, servertest::kBackends, servertest::BackendName);

TEST(PgConnection, ThePasswordIsNeverShown) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"postgresql://ev:s3cret@127.0.0.1:5432/emberveil", "postgresql://ev:***@127.0.0.1:5432/emberveil"},
      {"postgres://ev:p@ss:w@host/db?sslmode=require", "postgres://ev:***@host/db?sslmode=require"},
      {"postgresql://ev@host/db?password=s3cret&sslmode=disable",
       "postgresql://ev@host/db?password=***&sslmode=disable"},
      {"postgresql://host/db", "postgresql://host/db"},
      {"host=db user=ev password='a b' dbname=x", "host=db user=ev password=*** dbname=x"},
  };
  for (const auto& c : cases) EXPECT_EQ(server::RedactConnection(c.in), c.out) << c.in;
  // Nor in the message of a store that cannot connect.
  server::PgStore store;
  server::PgSettings settings;
  settings.conninfo = "postgresql://ev:s3cret@127.0.0.1:1/emberveil?connect_timeout=2";
  settings.reconnectAttempts = 2;
  std::string error;
  EXPECT_FALSE(store.Open(settings, &error));
  EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
  EXPECT_NE(error.find("postgresql://ev:***@127.0.0.1:1/"), std::string::npos) << error;
}

// The PostgreSQL store alone, on a schema of the test cluster.
class PgOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_pgstore_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    server::SetLogSink([this](std::string_view line) {
      std::lock_guard<std::mutex> lock(m_LogMutex);
      m_Log.emplace_back(line);
    });
    EV_MAKE_TEST_DATABASE(database, Backend::kPostgres, m_Dir);
    settings.conninfo = database.Db();
  }
  void TearDown() override {
    server::SetLogSink(nullptr);
    std::system(("rm -rf " + m_Dir).c_str());
  }
  bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    for (const std::string& l : m_Log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  servertest::TestDatabase database;
  server::PgSettings settings;
  std::string m_Dir;

 private:
  std::mutex m_LogMutex;
  std::vector<std::string> m_Log;
};

TEST_F(PgOnly, TheTablesAndVersionAreSqlites) {
  server::PgStore pg;
  std::string error;
  ASSERT_TRUE(pg.Open(settings, &error)) << error;
  server::SqliteStore lite;
  ASSERT_TRUE(lite.Open(m_Dir + "/server.db", &error)) << error;
  EXPECT_EQ(pg.SchemaVersion(), lite.SchemaVersion());
  EXPECT_EQ(pg.SchemaVersion(), server::PgStore::kSchemaVersion);

  std::set<std::string> pgColumns;
  for (const std::string& c :
       database.PgRows("SELECT table_name, column_name FROM information_schema.columns "
                       "WHERE table_schema = current_schema()"))
    pgColumns.insert(c);
  // Only PostgreSQL's bookkeeping differs: its version table and the order columns that stand
  // for SQLite's rowid.
  EXPECT_EQ(pgColumns.erase("schema_version.version"), 1u);
  for (const char* ordered : {"units.seq", "buddies.seq", "buddy_requests.seq"})
    EXPECT_EQ(pgColumns.erase(ordered), 1u) << ordered;
  std::set<std::string> liteColumns;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((m_Dir + "/server.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                               "WHERE m.type = 'table'",
                               -1, &s, nullptr),
            SQLITE_OK);
  while (sqlite3_step(s) == SQLITE_ROW)
    liteColumns.insert(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "." +
                       reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_FALSE(liteColumns.empty());
  EXPECT_EQ(pgColumns, liteColumns);
}

TEST_F(PgOnly, ADatabaseOfANewerSchemaIsRefusedAndLeftAlone) {
  ASSERT_TRUE(
      database.PgExec("CREATE TABLE schema_version (version INTEGER NOT NULL);"
                      "INSERT INTO schema_version VALUES (99); CREATE TABLE later (x INTEGER)"));
  server::PgStore store;
  std::string error;
  EXPECT_FALSE(store.Open(settings, &error));
  EXPECT_NE(error.find("99"), std::string::npos) << error;
  EXPECT_EQ(database.PgRows("SELECT version FROM schema_version"), std::vector<std::string>{"99"});
  EXPECT_TRUE(database
                  .PgRows("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                          "AND table_name = 'accounts'")
                  .empty());
}

// A deferred check fails at COMMIT, the one place a write can fail after every statement ran.
TEST_F(PgOnly, AWriteWhoseCommitFailsIsAFailureAndKeepsNothing) {
  server::PgStore store;
  std::string error;
  ASSERT_TRUE(store.Open(settings, &error)) << error;
  ASSERT_TRUE(store.CreateAccount(5));
  proto::UserValues u;
  u.gold = 5;
  ASSERT_TRUE(store.SaveUser(5, u));
  ASSERT_TRUE(store.AddCoupon("LATE", 5001, 3));
  ASSERT_TRUE(database.PgExec(R"sql(
CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'refused at commit'; END $$;
CREATE CONSTRAINT TRIGGER no_666 AFTER UPDATE ON accounts DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW WHEN (NEW.gold = 666) EXECUTE FUNCTION refuse();
CREATE CONSTRAINT TRIGGER no_gift AFTER INSERT ON gifts DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION refuse();
)sql",
                              &error))
      << error;
  u.gold = 666;
  EXPECT_FALSE(store.SaveUser(5, u));
  EXPECT_EQ(store.UseCoupon(5, "LATE", "Gift Code"), server::CouponResult::kFailed);
  EXPECT_TRUE(Logged("refused at commit"));
  proto::UserValues back;
  ASSERT_TRUE(store.LoadUser(5, &back));
  EXPECT_EQ(back.gold, 5);
  // The code was not spent with the failed commit: it gives its reward once the gift can be kept.
  ASSERT_TRUE(database.PgExec("DROP TRIGGER no_gift ON gifts"));
  EXPECT_EQ(store.UseCoupon(5, "LATE", "Gift Code"), server::CouponResult::kGiven);
}

TEST_F(PgOnly, ALostConnectionIsOpenedAgainAndReported) {
  server::PgStore store;
  std::string error;
  ASSERT_TRUE(store.Open(settings, &error)) << error;
  ASSERT_TRUE(store.CreateAccount(8));
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(database.PgDropConnections());
    proto::UserValues u;
    u.gold = 100 + round;
    EXPECT_TRUE(store.SaveUser(8, u)) << "round " << round;
    proto::UserValues back;
    ASSERT_TRUE(store.LoadUser(8, &back));
    EXPECT_EQ(back.gold, 100 + round);
  }
  EXPECT_TRUE(Logged("database: connection lost during SaveUser; opening it again"));
  EXPECT_TRUE(Logged("database: connection open again"));
}

// Results of one pair from two stores at once, in both directions: every one is kept whole.
TEST_F(PgOnly, ArenaResultsChangeBothAccountsOrNeither) {
  server::PgStore first, second;
  std::string error;
  ASSERT_TRUE(first.Open(settings, &error)) << error;
  ASSERT_TRUE(second.Open(settings, &error)) << error;
  ASSERT_TRUE(first.CreateAccount(21));
  ASSERT_TRUE(first.CreateAccount(22));
  EXPECT_FALSE(first.ApplyArenaResult(21, 99, 10, -5)) << "a missing loser keeps nothing";
  EXPECT_FALSE(first.ApplyArenaResult(21, 21, 10, -5));
  constexpr int kEach = 20;
  std::thread a([&] {
    for (int i = 0; i < kEach; ++i) EXPECT_TRUE(first.ApplyArenaResult(21, 22, 10, -4));
  });
  std::thread b([&] {
    for (int i = 0; i < kEach; ++i) EXPECT_TRUE(second.ApplyArenaResult(22, 21, 7, -3));
  });
  a.join();
  b.join();
  proto::UserValues u21, u22;
  ASSERT_TRUE(first.LoadUser(21, &u21));
  ASSERT_TRUE(first.LoadUser(22, &u22));
  EXPECT_EQ(u21.score, kEach * 10 - kEach * 3);
  EXPECT_EQ(u22.score, kEach * 7 - kEach * 4);
}

}  // namespace
