// The program's options: the table of names, what each takes and what it sets.
#include "server/ServerOptions.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace server {

namespace {

// Turns the command line into a ServerOptions by way of one table. ParseServerOptions looks a word
// up in kOptions, takes the next word as its value and calls the entry's apply, which checks the
// value and stores it; numeric entries go through ReadInt. ServerUsage prints the same table, so
// an entry is parsed and documented in one place. ReadInt refuses an empty text, trailing
// characters as in 80x, a number outside its limits and one that overflows a long, and the option
// then keeps its earlier value. DefaultDatabasePath stands apart: it picks and creates the folder
// of the default database.
bool ReadInt(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

struct Option {
  const char* name;
  const char* value;  // the value's name in the usage text
  const char* help;
  bool (*apply)(const char* value, ServerOptions* o);
};

const Option kOptions[] = {
    {"--port", "N", "TCP port to listen on (default 20212; 0 picks a free one)",
     [](const char* v, ServerOptions* o) {
       long n = 0;
       if (!ReadInt(v, 0, 65535, &n)) return false;
       o->config.port = static_cast<uint16_t>(n);
       return true;
     }},
    {"--db", "FILE|URI",
     "SQLite database file (default: server.db in the user's data folder), or a postgresql:// URI",
     [](const char* v, ServerOptions* o) {
       o->dbPath = v;
       return *v != '\0';
     }},
    {"--http-port", "N", "port of the HTTP service (default: the game port + 1; 0 picks a free one)",
     [](const char* v, ServerOptions* o) {
       long n = 0;
       if (!ReadInt(v, 0, 65535, &n)) return false;
       o->httpPort = static_cast<int>(n);
       return true;
     }},
    {"--http-pictures", "DIR", "the HTTP service's promotional pictures (default build/content/promo)",
     [](const char* v, ServerOptions* o) {
       o->httpPictures = v;
       return *v != '\0';
     }},
    {"--listen", "ADDRESS", "address to listen on (default 127.0.0.1)",
     [](const char* v, ServerOptions* o) {
       o->config.bindAddress = v;
       return *v != '\0';
     }},
    {"--threads", "N", "I/O threads (default 1)",
     [](const char* v, ServerOptions* o) {
       long n = 0;
       if (!ReadInt(v, 1, 64, &n)) return false;
       o->config.ioThreads = static_cast<int>(n);
       return true;
     }},
    {"--idle", "SECONDS", "close a connection silent this long (default 120)",
     [](const char* v, ServerOptions* o) {
       long n = 0;
       if (!ReadInt(v, 1, 86400, &n)) return false;
       o->config.idleTimeout = std::chrono::seconds(n);
       return true;
     }},
    {"--http-db", "FILE",
     "the HTTP service's SQLite file (default: the --db file, or server.db beside PostgreSQL)",
     [](const char* v, ServerOptions* o) {
       o->httpDb = v;
       return *v != '\0';
     }},
    {"--notice", "TEXT", "the notice the game shows at its version check",
     [](const char* v, ServerOptions* o) {
       // Unlike the path options, this one accepts an empty text, which leaves the notice to the
       // game.
       o->config.notice = v;
       return true;
     }},
};

}  // namespace

// An option given twice keeps its last value. Options ahead of a bad one are already stored in out
// when this returns false, and --help does not end the parsing, so a bad option after it still
// fails.
bool ParseServerOptions(int argc, char** argv, ServerOptions* out, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      out->help = true;
      continue;
    }
    const Option* found = nullptr;
    for (const Option& o : kOptions)
      if (std::strcmp(arg, o.name) == 0) found = &o;
    if (found == nullptr) {
      *error = std::string("unknown option ") + arg;
      return false;
    }
    if (i + 1 >= argc) {
      *error = std::string(arg) + " needs " + found->value;
      return false;
    }
    // The next word is the value whatever it looks like; ++i keeps the loop from reading it as an
    // option.
    const char* value = argv[++i];
    if (!found->apply(value, out)) {
      *error = std::string("bad value for ") + arg + ": " + value;
      return false;
    }
  }
  return true;
}

std::string ServerUsage() {
  std::string text = "usage: emberveil-server [options]\n\nThe Ember Veil game server.\n\n";
  for (const Option& o : kOptions) {
    std::string left = std::string("  ") + o.name + " " + o.value;
    // The help starts at column 22, or two spaces after a longer left part: "  --http-pictures
    // DIR" has 21 characters and is padded to 23.
    left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
    text += left + o.help + "\n";
  }
  text += "  --help              this text\n";
  return text;
}

std::string DefaultDatabasePath() {
  std::string dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    dir = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    dir = std::string(home) + "/.local/share";
  } else {
    return "server.db";
  }
  dir += "/emberveil";
  // Each level may be missing on a fresh account.
  for (size_t at = 1; at != std::string::npos; at = dir.find('/', at + 1))
    mkdir(dir.substr(0, at).c_str(), 0700);
  // The loop stops at the last slash, so the innermost folder is made here. The results of mkdir
  // are ignored because most levels already exist.
  mkdir(dir.c_str(), 0700);
  return dir + "/server.db";
}

}  // namespace server
