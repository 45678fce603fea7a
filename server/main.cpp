// emberveil-server: the game server program. Opens the store, listens, and on SIGINT or SIGTERM
// stops accepting, closes every connection and closes the database.
#include <csignal>
#include <cstdio>
#include <string>

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/SqliteStore.h"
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
  server::SqliteStore store;
  if (!store.Open(db, &error)) {
    std::fprintf(stderr, "emberveil-server: %s\n", error.c_str());
    return 1;
  }
  server::Log("database %s (schema version %d)", db.c_str(), store.SchemaVersion());
  server::GameServer game(store, options.config);
  if (!game.Start(&error)) {
    std::fprintf(stderr, "emberveil-server: %s\n", error.c_str());
    return 1;
  }
  // The HTTP service keeps its accounts in the same database, with the key of the config folder.
  HttpServiceConfig http;
  http.storePath = db;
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
  store.Close();
  server::Log("database closed");
  return 0;
}
