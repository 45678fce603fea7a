// emberveil-server: the game server program. Opens the store, listens, and on SIGINT or SIGTERM
// stops accepting, closes every connection and closes the database.
#include <csignal>
#include <cstdio>
#include <string>

#include "server/GameServer.h"
#include "server/PgStore.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/StoreSelect.h"
#include "server/http/HttpService.h"
#include "server/http/ServiceKey.h"

int main(int argc, char** argv) {
  server::ServerOptions options;
  std::string error;
  if (!server::ParseServerOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "emberveil-server: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(server::ServerUsage().c_str(), stdout);
    return 0;
  }
  // The signals are taken by sigwait below, never by a handler on some I/O thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  const std::string db = options.dbPath.empty() ? server::DefaultDatabasePath() : options.dbPath;
  // A postgresql:// value opens the shared database; the connection string may hold a password,
  // so only its redacted form is ever logged.
  server::OpenedStore store;
  if (!server::OpenGameStore(db, options.config.ioThreads, &store, &error)) {
    std::fprintf(stderr, "emberveil-server: %s\n", error.c_str());
    return 1;
  }
  server::Log("database %s (schema version %d)", store.where.c_str(), store.schemaVersion);
  server::GameServer game(*store.store, options.config);
  if (!game.Start(&error)) {
    std::fprintf(stderr, "emberveil-server: %s\n", error.c_str());
    return 1;
  }
  // The HTTP service keeps its accounts in the same SQLite file, with the key of the config
  // folder; beside a PostgreSQL store it keeps them in a SQLite file of its own.
  HttpServiceConfig http;
  http.storePath = !options.httpDb.empty()            ? options.httpDb
                   : server::IsPostgresConnection(db) ? server::DefaultDatabasePath()
                                                      : db;
  http.pictureDir = options.httpPictures;
  const int httpPort = options.httpPort >= 0      ? options.httpPort
                       : options.config.port == 0 ? 0
                                                  : options.config.port + 1;
  HttpService service;
  if (!LoadOrCreateServiceKey(DefaultServiceKeyPath(), &http.key, &error) ||
      !service.Start(http, options.config.bindAddress, httpPort, &error)) {
    std::fprintf(stderr, "emberveil-server: the HTTP service: %s\n", error.c_str());
    game.Stop();
    return 1;
  }
  server::Log("HTTP service on %s", service.Url().c_str());
  int sig = 0;
  sigwait(&stopSignals, &sig);
  server::Log("signal %d: stopping", sig);
  service.Stop();
  game.Stop();
  store.store.reset();
  server::Log("database closed");
  return 0;
}
