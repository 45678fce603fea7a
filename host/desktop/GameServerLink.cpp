// Bringing up the desktop game's game server and keeping its account number between runs.
#include "host/desktop/GameServerLink.h"

#include <arpa/inet.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/Messages.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"

namespace desktop {

// Chooses the game server, points the network layer at it and carries the player's account number
// from one run to the next. Open must come first, since it sets the address, the account key and
// the online flag that the other steps depend on. StartAccount then reads the number from a file
// named after that key and requests either the user's data or a registration. Close writes back
// whatever number g_UserID holds by then, so a newly registered account is kept too. Offline, the
// account steps do nothing.
bool ParseGameServer(const std::string& text, GameServerChoice* out) {
  if (text == "local") {
    out->kind = GameServerChoice::Kind::kLocal;
    return true;
  }
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string host = text.substr(0, colon);
  in_addr addr{};
  // Only a numeric IPv4 address passes; a host name such as "localhost" is refused.
  if (host.size() >= 64 || inet_pton(AF_INET, host.c_str(), &addr) != 1) return false;
  char* end = nullptr;
  const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) return false;
  out->kind = GameServerChoice::Kind::kRemote;
  out->host = host;
  out->port = static_cast<int>(port);
  return true;
}

// Defined here, as is the destructor, because the header only forward-declares LocalGameServer and
// the unique_ptr needs the full type to delete it.
GameServerLink::GameServerLink() = default;

GameServerLink::~GameServerLink() {
  Close();
}

bool GameServerLink::Open(const GameServerChoice& choice, const std::string& saveDir, std::string* error) {
  m_SaveDir = saveDir;
  if (choice.kind == GameServerChoice::Kind::kOffline) {
    CNetWorkCtrl::SetRequestQueueOnline(false);
    engine::Log("game server: none (offline)");
    return true;
  }
  if (choice.kind == GameServerChoice::Kind::kRemote) {
    CNetWorkCtrl::SetGameServer(choice.host.c_str(), choice.port);
    m_AccountKey = choice.host + "_" + std::to_string(choice.port);
    engine::Log("game server: %s:%d", choice.host.c_str(), choice.port);
  } else {
    // The server's lines join the game's log.
    server::SetLogSink([](std::string_view line) {
      engine::Log("server: %.*s", static_cast<int>(line.size()), line.data());
    });
    m_Local = std::make_unique<server::LocalGameServer>();
    server::ServerConfig config;
    // Port 0 lets the system pick a free port, so the real one can be read from Port() only after
    // Start has succeeded.
    config.port = 0;
    if (!m_Local->Start(saveDir + "server.db", config, error)) {
      m_Local.reset();
      server::SetLogSink(nullptr);
      return false;
    }
    CNetWorkCtrl::SetGameServer("127.0.0.1", m_Local->Port());
    m_AccountKey = "local";
    engine::Log("game server: in-process on 127.0.0.1:%u, database %sserver.db", m_Local->Port(),
                saveDir.c_str());
  }
  // Turned on last, once the address is set, so no request can leave for an address not yet
  // chosen.
  CNetWorkCtrl::SetRequestQueueOnline(true);
  m_Online = true;
  return true;
}

std::string GameServerLink::AccountFile() const {
  return m_SaveDir + "server_account_" + m_AccountKey;
}

void GameServerLink::StartAccount() {
  if (!m_Online) return;
  uint64_t id = 0;
  if (FILE* f = std::fopen(AccountFile().c_str(), "r")) {
    // Zero stands for "no account" throughout, so an unreadable file leads to a new registration.
    if (std::fscanf(f, "%" SCNx64, &id) != 1) id = 0;
    std::fclose(f);
  }
  // The in-process server's database may have been removed while the number was kept.
  if (id != 0 && m_Local != nullptr && !m_Local->Store().AccountExists(id)) {
    engine::Log("game server: account %016" PRIx64 " is not in the database; registering anew", id);
    // Falls through to the registration below. A remote server's number is not checked here, as
    // there is no store to ask.
    id = 0;
  }
  if (id != 0) {
    std::memcpy(g_UserID, &id, sizeof id);
    engine::Log("game server: playing account %016" PRIx64, id);
    // What the server keeps of the account (gold, diamonds, arena tickets, grade) replaces what
    // this device last saw; the request names the account as the device's.
    std::memcpy(g_DeviceID, &id, sizeof id);
    if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(proto::kCodeGetUserInfo, -1, -1, -1);
    return;
  }
  // A new player: the host reports a new account, as the platform's login would.
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(proto::kCodeRegistUser, -1, -1, -1);
}

// A second call does nothing, because the first clears both m_Online and m_Local; the destructor
// can thus follow an explicit Close.
void GameServerLink::Close() {
  if (m_Online) {
    uint64_t id = 0;
    std::memcpy(&id, g_UserID, sizeof id);
    if (id != 0) {
      const std::string path = AccountFile();
      // Written beside the old file and then renamed over it, so a run cut short while writing
      // leaves the previous number in place.
      const std::string temp = path + ".tmp";
      FILE* f = std::fopen(temp.c_str(), "w");
      if (f != nullptr && std::fprintf(f, "%016" PRIx64 "\n", id) > 0 && std::fflush(f) == 0 &&
          std::fclose(f) == 0) {
        std::rename(temp.c_str(), path.c_str());
      } else {
        if (f != nullptr) std::fclose(f);
        engine::Log("game server: cannot keep the account number in %s", path.c_str());
      }
    }
    CNetWorkCtrl::SetRequestQueueOnline(false);
    m_Online = false;
  }
  if (m_Local != nullptr) {
    // The log sink is removed only after the server has stopped, so its last lines still reach the
    // game's log.
    m_Local->Stop();
    m_Local.reset();
    server::SetLogSink(nullptr);
  }
}

uint16_t GameServerLink::LocalPort() const {
  return m_Local != nullptr ? m_Local->Port() : 0;
}

}  // namespace desktop
