// The options of the `emberveil-server` program, kept in this one file so that adding one is a
// line in the table of ServerOptions.cpp.
#pragma once

#include <string>

#include "server/ServerConfig.h"

namespace server {

struct ServerOptions {
  ServerConfig config;
  std::string dbPath;  // a SQLite file or a postgresql:// URI; empty: the default file
  // The HTTP service beside the game server: its port (-1: the game port + 1; 0: any free one)
  // and the folder of the promotional pictures it hands out.
  int httpPort = -1;
  std::string httpPictures = "build/content/promo";
  // The HTTP service's SQLite file (empty: the --db file, or the default one beside PostgreSQL).
  std::string httpDb;
  bool help = false;
};

// Parses the command line. False with `error` set for an unknown option or a bad value.
bool ParseServerOptions(int argc, char** argv, ServerOptions* out, std::string* error);
// The --help text.
std::string ServerUsage();
// $XDG_DATA_HOME/emberveil/server.db, else ~/.local/share/emberveil/server.db (the folder is
// created); "server.db" when neither is known.
std::string DefaultDatabasePath();

}  // namespace server
