// `emberveil-service`: the game's HTTP service on its own, for a client started with
// --service URL. The scrambling key is read from a key file (made on first use), never from the
// command line, so it shows in no process list.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "server/http/HttpService.h"
#include "server/http/ServiceKey.h"

namespace {
// Runs the HTTP service as a program of its own. Options are read first, because --key-file can
// change where the key is loaded from or made, and the service starts only once it has a key. The
// signal handler does no more than set this flag, and main does the stopping in ordinary code when
// its loop sees it. The exit code is 0 for help or a normal stop, 2 for a bad option or key and 1
// when the service cannot start.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

const char kUsage[] =
    "usage: emberveil-service [--host H] [--port N] [--store FILE] [--pictures DIR] [--key-file FILE]\n"
    "                         [--newest-build N] [--public-url URL]\n";
}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 7071;
  std::string keyFile = DefaultServiceKeyPath();
  HttpServiceConfig config;
  // These two defaults are relative paths, so they depend on the folder the program is started
  // from.
  config.storePath = "emberveil-service.db";
  config.pictureDir = "build/content/promo";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option in last place has no value and ends in the bad option branch, so argv is not read
    // past its end.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--host" && hasValue) {
      host = argv[++i];
    } else if (arg == "--port" && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--store" && hasValue) {
      config.storePath = argv[++i];
    } else if (arg == "--pictures" && hasValue) {
      config.pictureDir = argv[++i];
    } else if (arg == "--key-file" && hasValue) {
      keyFile = argv[++i];
    } else if (arg == "--newest-build" && hasValue) {
      config.newestBuild = std::atoi(argv[++i]);
    } else if (arg == "--public-url" && hasValue) {
      config.publicUrl = argv[++i];
    } else {
      std::fprintf(stderr, "emberveil-service: bad option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  std::string error;
  if (!LoadOrCreateServiceKey(keyFile, &config.key, &error)) {
    std::fprintf(stderr, "emberveil-service: %s\n", error.c_str());
    return 2;
  }
  HttpService service;
  if (!service.Start(config, host, port, &error)) {
    std::fprintf(stderr, "emberveil-service: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("emberveil-service: serving %s (key file %s)\n", service.Url().c_str(), keyFile.c_str());
  // When stdout is a pipe or a file, the line would otherwise sit in the buffer while the program
  // waits.
  std::fflush(stdout);
  while (!g_stop) pause();
  service.Stop();
  return 0;
}
