// The service's accounts kept in the game server's database file: either may make the file
// first, each keeps its own schema version, and both go on working side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "server/SqliteStore.h"
#include "server/http/HttpServiceStore.h"

namespace {

TEST(ServiceStore, SharesTheGameServersDatabaseInEitherOrder) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ev-service-store-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (bool serviceFirst : {true, false}) {
    SCOPED_TRACE(serviceFirst);
    const std::string db = (dir / (serviceFirst ? "a.db" : "b.db")).string();
    std::string error;
    HttpServiceStore service;
    server::SqliteStore game;
    if (serviceFirst) {
      ASSERT_TRUE(service.Open(db, &error)) << error;
      EXPECT_EQ(service.AccountNumber("first"), 1);
    }
    ASSERT_TRUE(game.Open(db, &error)) << error;
    EXPECT_EQ(game.SchemaVersion(), server::SqliteStore::kSchemaVersion);
    EXPECT_TRUE(game.CreateAccount(77));
    if (!serviceFirst) {
      ASSERT_TRUE(service.Open(db, &error)) << error;
      EXPECT_EQ(service.AccountNumber("first"), 1);
    }
    EXPECT_EQ(service.AccountNumber("second"), 2);
    EXPECT_EQ(service.AccountNumber("first"), 1);
    EXPECT_TRUE(game.AccountExists(77));
    game.Close();
    // Reopened, each finds its own rows and its own version.
    ASSERT_TRUE(game.Open(db, &error)) << error;
    EXPECT_EQ(game.SchemaVersion(), server::SqliteStore::kSchemaVersion);
    EXPECT_TRUE(game.AccountExists(77));
    HttpServiceStore again;
    ASSERT_TRUE(again.Open(db, &error)) << error;
    EXPECT_EQ(again.AccountNumber("second"), 2);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
