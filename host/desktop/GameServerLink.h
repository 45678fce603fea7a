// The desktop game's game server: the server library started in-process on 127.0.0.1 (an
// ephemeral port, its database in the save folder), or another server named on the command line,
// or none. With a server the request queue is turned on, and the account number the server gave
// this player is kept in the save folder so the next run plays the same account.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace server {
class LocalGameServer;
}

namespace desktop {

struct GameServerChoice {
  enum class Kind { kLocal, kRemote, kOffline };
  Kind kind = Kind::kLocal;
  std::string host;  // kRemote: dotted IPv4
  int port = 0;
};

// "HOST:PORT" (dotted IPv4, port 1..65535) or "local"; false when it is neither.
bool ParseGameServer(const std::string& text, GameServerChoice* out);

class GameServerLink {
 public:
  GameServerLink();
  ~GameServerLink();

  // Starts or points at the server and sets the queue; `saveDir` ends with '/'. False with
  // `error` set when the in-process server cannot start.
  bool Open(const GameServerChoice& choice, const std::string& saveDir, std::string* error);
  // After the game has launched: the kept account number, or a registration when there is none.
  void StartAccount();
  // Keeps the account number the server gave, and stops the in-process server.
  void Close();

  bool Online() const { return m_Online; }
  uint16_t LocalPort() const;

 private:
  std::string AccountFile() const;

  std::unique_ptr<server::LocalGameServer> m_Local;
  std::string m_SaveDir;
  std::string m_AccountKey;
  bool m_Online = false;
};

}  // namespace desktop
