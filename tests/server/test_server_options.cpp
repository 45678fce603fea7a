// The server program's options: each value read into its setting, and every bad one a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/PgStore.h"
#include "server/ServerOptions.h"

namespace {

// Runs the parser on a command line built from args, with the program name put in front as
// argv[0]. The pointers in argv point into the strings' own buffers, so the insert has to come
// before the loop: growing args afterwards would leave them dangling. No null pointer closes argv,
// so the parser must go by the count.
bool Parse(std::vector<std::string> args, server::ServerOptions* o, std::string* error) {
  args.insert(args.begin(), "emberveil-server");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return server::ParseServerOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(ServerOptions, ValuesReachTheirSettings) {
  server::ServerOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--port", "0", "--db", "/tmp/x.db", "--threads", "4", "--idle", "30", "--listen",
                     "0.0.0.0", "--notice", "hello"},
                    &o, &error))
      << error;
  // Zero is accepted as a port, while the table of bad input below has zero threads refused.
  EXPECT_EQ(o.config.port, 0);
  EXPECT_EQ(o.dbPath, "/tmp/x.db");
  EXPECT_EQ(o.config.ioThreads, 4);
  EXPECT_EQ(o.config.idleTimeout, std::chrono::seconds(30));
  EXPECT_EQ(o.config.bindAddress, "0.0.0.0");
  EXPECT_EQ(o.config.notice, "hello");
  // A fresh object parsed with no arguments shows the defaults, untouched by the values set above.
  server::ServerOptions d;
  ASSERT_TRUE(Parse({}, &d, &error));
  EXPECT_EQ(d.config.port, 20212);
  EXPECT_EQ(d.config.bindAddress, "127.0.0.1");
  EXPECT_EQ(d.config.ioThreads, 1);
}

TEST(ServerOptions, BadInputIsAMessage) {
  // 65536 is one past the largest 16-bit port, and 12x starts with digits but does not end with
  // them. A missing value and an empty one get different messages.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {{{"--port", "65536"}, "bad value for --port"},
               {{"--port", "12x"}, "bad value for --port"},
               {{"--threads", "0"}, "bad value for --threads"},
               {{"--idle", "-5"}, "bad value for --idle"},
               {{"--db"}, "--db needs FILE"},
               {{"--db", ""}, "bad value for --db"},
               {{"--verbose"}, "unknown option --verbose"}};
  for (const auto& c : cases) {
    server::ServerOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, &o, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  server::ServerOptions o;
  std::string error;
  // Asking for help counts as a successful parse, so a caller has to look at the help flag as well
  // as the result.
  ASSERT_TRUE(Parse({"--help"}, &o, &error));
  EXPECT_TRUE(o.help);
  EXPECT_NE(server::ServerUsage().find("--db FILE"), std::string::npos);
}

TEST(ServerOptions, APostgresUriChoosesTheSharedStore) {
  server::ServerOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--db", "postgresql://ev@127.0.0.1/emberveil", "--http-db", "/tmp/h.db"}, &o, &error))
      << error;
  EXPECT_EQ(o.dbPath, "postgresql://ev@127.0.0.1/emberveil");
  EXPECT_EQ(o.httpDb, "/tmp/h.db");
  const struct {
    const char* db;
    bool postgres;
  } cases[] = {{"postgresql://ev@host/db", true}, {"postgres://host", true}, {"server.db", false},
               {"/srv/postgresql://x.db", false}, {"./postgres.db", false},  {"host=db dbname=x", false}};
  for (const auto& c : cases) EXPECT_EQ(server::IsPostgresConnection(c.db), c.postgres) << c.db;
}

}  // namespace
