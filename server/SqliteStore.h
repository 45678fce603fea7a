// The SQLite back end of the game server's store: one database file in WAL mode, a schema
// version with its migrations, prepared statements only, and one transaction per write. Safe to
// call from several I/O threads (one connection, held under a lock).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/GameStore.h"

namespace server {

class SqliteStore : public IGameStore {
 public:
  // The schema version this build writes.
  static constexpr int kSchemaVersion = 6;

  SqliteStore() = default;
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Opens (or creates) the database and brings its schema up to date; ":memory:" keeps it in
  // memory. False with `error` set when the file cannot be used.
  bool Open(const std::string& path, std::string* error);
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
  bool ApplyArenaResult(uint64_t winner, uint64_t loser, int32_t gain, int32_t loss) override;

  // The prepared statements, by number (SqliteStore.cpp).
  enum Statement : int;

 private:
  class Stmt;
  bool Migrate(std::string* error);
  bool Exec(const char* sql);
  bool Prepare(std::string* error);
  sqlite3_stmt* Get(Statement s);
  bool Begin();
  bool Commit();
  void Rollback();
  bool AccountExistsLocked(uint64_t id);
  // Inside a transaction: the count a statement of one account's rows gives, -1 on error.
  int64_t CountLocked(Statement s, uint64_t id);
  bool IsBuddyLocked(uint64_t id, uint64_t other);
  // Makes the friendship both ways and settles requests between them; inside a transaction.
  BuddyResult BefriendLocked(uint64_t a, uint64_t b, int most);
  bool LoadBuddyRows(Statement s, uint64_t id, int limit, std::vector<StoredBuddy>* out);
  // Runs `step` in one write transaction under the lock; only kDone commits.
  BuddyResult BuddyWrite(const std::function<BuddyResult()>& step);

  std::mutex m_Mutex;
  sqlite3* m_Db = nullptr;
  std::vector<sqlite3_stmt*> m_Statements;
};

}  // namespace server
