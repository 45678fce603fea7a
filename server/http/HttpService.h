// The game's HTTP service: "main.aspx" answers the account request (protocol 1: the service
// account number of the "Account" and the newest build number) and the promotional list
// (protocol 3: the promoted games with their pictures and links), in the packed JSON envelope the
// client reads; the same server hands out the pictures and the games' pages. Requests come as
// "param=" and the Base64 of the scrambled JSON text.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/http/HttpServiceStore.h"

namespace httplib {
class Server;
}

struct HttpServiceConfig {
  struct Game {
    int id = 0;
    std::string picture;  // a file of the picture folder, "" for none (the game itself)
    std::string page;     // the path of its page on this service, "" for none
  };

  std::string key;         // the scrambling key shared with the clients
  int newestBuild = 4;     // the newest published build number
  std::string storePath;   // the SQLite file of the service accounts
  std::string pictureDir;  // the folder the pictures are served from
  std::string publicUrl;   // how clients reach this service; empty: "http://HOST:PORT/"
  std::vector<Game> games = {{1, "", ""}, {2, "app2.png", "games/2"}, {3, "app3.png", "games/3"}};
};

class HttpService {
 public:
  HttpService();
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // Takes the configuration and opens the store, without serving (Answer works from here on).
  bool Open(const HttpServiceConfig& config, std::string* error);
  // Opens and serves on host:port (port 0: any free port) on a thread of its own.
  bool Start(const HttpServiceConfig& config, const std::string& host, int port, std::string* error);
  void Stop();
  int Port() const { return m_port; }
  // The address clients post to ("main.aspx" is added by them).
  std::string Url() const;

  // The page's answer to a request body: 200 with the packed envelope, or 400 with a reason.
  int Answer(const std::string& body, std::string* answer);

 private:
  std::string AccountResult(const std::string& account);
  std::string AppListResult() const;

  HttpServiceConfig m_config;
  HttpServiceStore m_store;
  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  std::string m_host;
  int m_port = 0;
};
