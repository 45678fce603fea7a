// The PostgreSQL back end of the game server's store: the same schema version and tables as the
// SQLite one, prepared statements only, one transaction per write, a small pool of connections
// (one per request in flight), and a bounded reconnect when the database goes away.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/GameStore.h"

namespace server {

struct PgSettings {
  std::string conninfo;  // a libpq connection string or postgresql:// URI
  int connections = 4;   // at most this many open at once
  // A lost connection is opened again up to this many times, the wait doubling from the delay
  // (about 0.75 s in all), so a request never waits long on an I/O thread. Once that failed,
  // requests of the next `downWindow` try once each and fail fast.
  int reconnectAttempts = 5;
  std::chrono::milliseconds reconnectDelay{50};
  std::chrono::milliseconds downWindow{500};
};

class PgStore : public IGameStore {
 public:
  // The schema version this build writes; the same as SQLite's (a test holds them together).
  static constexpr int kSchemaVersion = 6;

  PgStore();
  ~PgStore() override;
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

  // Connects and brings the schema up to date (under an advisory lock, so processes starting
  // together migrate once). False with `error` set, never holding the password.
  bool Open(const PgSettings& settings, std::string* error);
  void Close();
  int SchemaVersion();

  bool CreateAccount(uint64_t id) override;
  bool AccountExists(uint64_t id) override;
  bool LoadUser(uint64_t id, proto::UserValues* out) override;
  bool SaveUser(uint64_t id, const proto::UserValues& v) override;
  bool LoadPlay(uint64_t id, proto::PlayValues* out) override;
  bool SavePlay(uint64_t id, const proto::PlayValues& v) override;
  bool LoadUnits(uint64_t id, std::vector<proto::UnitValues>* out) override;
  bool SaveUnit(uint64_t id, const proto::UnitValues& v) override;
  bool LoadItems(uint64_t id, std::vector<proto::ItemValues>* out) override;
  bool SaveItem(uint64_t id, const proto::ItemValues& v) override;
  bool DeleteItem(uint64_t id, int32_t slot) override;
  bool LoadMissions(uint64_t id, proto::MissionValues* out) override;
  bool SaveMissions(uint64_t id, const proto::MissionValues& v) override;
  bool LoadParty(uint64_t id, int32_t out[proto::kPartySlots]) override;
  bool SaveParty(uint64_t id, const int32_t party[proto::kPartySlots]) override;
  bool AddGift(uint64_t id, GiftBox box, int32_t code, int32_t amount, const std::string& text,
               int32_t* giftId) override;
  bool LoadGifts(uint64_t id, GiftBox box, int limit, std::vector<StoredGift>* out) override;
  TakeGiftResult TakeGift(uint64_t id, GiftBox box, int32_t giftId) override;
  bool NickTaken(const std::string& nick) override;
  bool SetNick(uint64_t id, const std::string& nick) override;
  bool RecordTrade(uint64_t id, TradeKind kind, int32_t a, int32_t b, int32_t c, int windowSeconds,
                   bool* repeated) override;
  bool AddCoupon(const std::string& code, int32_t rewardCode, int32_t amount) override;
  CouponResult UseCoupon(uint64_t id, const std::string& code, const std::string& text) override;
  bool GenerateSp(uint64_t id, int secondsPerPoint, int64_t now, int32_t* sp, int32_t* nextSeconds) override;
  bool FindNick(const std::string& nick, uint64_t* id) override;
  bool LoadBuddies(uint64_t id, int limit, std::vector<StoredBuddy>* out) override;
  bool LoadBuddyRequests(uint64_t id, int limit, std::vector<StoredBuddy>* out) override;
  BuddyResult AddBuddyRequest(uint64_t from, uint64_t to, int most) override;
  BuddyResult MakeBuddies(uint64_t a, uint64_t b, int most) override;
  BuddyResult AnswerBuddyRequest(uint64_t id, uint64_t requester, bool accept, int most) override;
  BuddyResult DeleteBuddy(uint64_t id, uint64_t friendId) override;
  BuddyResult UseBuddySupport(uint64_t id, uint64_t friendId, int64_t now, int coolSeconds) override;
  BuddyResult GiveBuddyPoint(uint64_t id, uint64_t friendId, int32_t points, int64_t now,
                             int windowSeconds) override;
  bool LoadRanking(uint64_t id, int limit, int32_t* rank, int32_t* ranked, int32_t* score,
                   std::vector<StoredRank>* top) override;
  // The end of an arena match, in one transaction: the winner's score rises by `gain` and its win
  // streak by one, the loser's score changes by `loss` and its streak ends; false, nothing kept,
  // when either account is missing.
  bool ApplyArenaResult(uint64_t winner, uint64_t loser, int32_t gain, int32_t loss) override;

  // A pooled connection and a query on it (PgStore.cpp).
  class Conn;
  class Query;
  // What a transaction's body decided: keep it, undo it (a refusal, not a fault), or a fault.
  enum class Step { kCommit, kRollback, kFail };
  // How a call runs: reads alone; a write of several statements inside BEGIN ... COMMIT; a
  // write that is one idempotent statement (the same values again), which is its own
  // transaction and so one round trip; or reads that must see one snapshot.
  enum class Mode { kRead, kWrite, kOneStatement, kSnapshot };

 private:
  class Lease;
  // Runs `body` on a pooled connection as `mode` says. A connection lost before COMMIT was sent
  // is opened again and the body run again (nothing of it was kept; a lost one-statement write
  // is run again too, which only writes the same values); one lost at COMMIT is reported and
  // answered kFail, since the outcome is unknown.
  template <class Body>
  Step Run(const char* what, Mode mode, Body&& body);
  Conn* Acquire();
  void Release(Conn* c);
  bool Reconnect(Conn* c, const char* what);
  bool Migrate(Conn* c, std::string* error);
  // A friends write: both accounts' rows held (in one order), then `step`; only kDone commits.
  template <class Step2>
  BuddyResult BuddyWrite(const char* what, uint64_t a, uint64_t b, Step2&& step);
  bool LoadBuddyRows(const char* what, int statement, uint64_t id, int limit, std::vector<StoredBuddy>* out);

  PgSettings m_Settings;
  std::mutex m_Mutex;
  std::condition_variable m_Freed;
  bool m_Open = false;
  int m_Made = 0;                                       // connections made, idle or leased
  std::chrono::steady_clock::time_point m_DownUntil{};  // the database was unreachable
  std::vector<std::unique_ptr<Conn>> m_Idle;
};

// Whether a --db value names a PostgreSQL database rather than a SQLite file.
bool IsPostgresConnection(const std::string& db);
// The connection string with any password replaced by "***", for logs and messages.
std::string RedactConnection(const std::string& conninfo);

}  // namespace server
