// The SQLite store: its schema version and migration, what a reopened file still holds, the
// bounds it keeps, and a database from a newer server refused rather than damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "server/SqliteStore.h"

namespace {

class StoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_store_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    path = m_Dir + "/server.db";
  }
  void TearDown() override { std::system(("rm -rf " + m_Dir).c_str()); }
  std::string path;

 private:
  std::string m_Dir;
};

TEST_F(StoreFile, EveryAreaSurvivesAReopen) {
  {
    server::SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    EXPECT_EQ(store.SchemaVersion(), server::SqliteStore::kSchemaVersion);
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
  server::SqliteStore store;
  std::string error;
  ASSERT_TRUE(store.Open(path, &error)) << error;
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

TEST_F(StoreFile, BoundsAreKept) {
  server::SqliteStore store;
  std::string error;
  ASSERT_TRUE(store.Open(path, &error)) << error;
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

}  // namespace
