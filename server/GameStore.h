// The game server's store: everything it keeps per account, behind a small interface so that a
// back end other than SQLite can take over. Every write is one transaction; a false return means
// nothing of that write was kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "proto/AccountMessages.h"

namespace server {

// A hero id the server keeps (the client drops ids its unit table lacks), and how many heroes
// one account may hold.
inline constexpr int32_t kHeroIdMax = 9999;
inline constexpr int kUnitsPerAccountMax = 64;

// The two gift boxes of an account.
enum class GiftBox : int { kMail = 0, kSp = 1 };

// A gift waiting in a box; its reward is the store's, never a client's.
struct StoredGift {
  int32_t id = 0;
  int32_t code = 0;
  int32_t amount = 0;
  int64_t created = 0;  // unix seconds
  std::string text;
};

enum class TakeGiftResult { kTaken, kAlreadyTaken, kUnknown, kFailed };

// What a trade record is of.
enum class TradeKind : int { kBuy = 0, kSell = 1, kUpgrade = 2 };

enum class CouponResult { kGiven, kUsedBefore, kUnknown, kFailed };

// One friend, or one account asking to be a friend, with what the friend lists show of it.
struct StoredBuddy {
  uint64_t account = 0;
  int32_t score = 0;
  int32_t level = 0;
  int32_t leader = 0;  // the first hero of its party (0 when it has none)
  int32_t grade = 0;
  int32_t buddyPoint = 0;
  int64_t supportAt = 0;  // unix seconds the listing account last used its support; 0 never
  std::string nick;
};

// kDone: changed as asked. kRefused: not allowed as things are (no such account or request, not
// friends, a list full, a cool-down running). kFailed: the store could not write it.
enum class BuddyResult { kDone, kRefused, kFailed };

// One line of the arena ranking.
struct StoredRank {
  std::string nick;
  int32_t score = 0;
  int32_t grade = 0;
  int32_t leader = 0;
};

class IGameStore {
 public:
  virtual ~IGameStore() = default;

  // A new account under `id`; false when the number was ever issued or the write failed.
  virtual bool CreateAccount(uint64_t id) = 0;
  virtual bool AccountExists(uint64_t id) = 0;

  virtual bool LoadUser(uint64_t id, proto::UserValues* out) = 0;
  // The values an update carries; the arena score, attendance and nickname stay.
  virtual bool SaveUser(uint64_t id, const proto::UserValues& v) = 0;
  virtual bool LoadPlay(uint64_t id, proto::PlayValues* out) = 0;
  virtual bool SavePlay(uint64_t id, const proto::PlayValues& v) = 0;
  // Heroes in the order they were first sent.
  virtual bool LoadUnits(uint64_t id, std::vector<proto::UnitValues>* out) = 0;
  // False also when the hero would be one more than kUnitsPerAccountMax.
  virtual bool SaveUnit(uint64_t id, const proto::UnitValues& v) = 0;
  // Items by slot; a kind below 0 empties the slot.
  virtual bool LoadItems(uint64_t id, std::vector<proto::ItemValues>* out) = 0;
  virtual bool SaveItem(uint64_t id, const proto::ItemValues& v) = 0;
  virtual bool DeleteItem(uint64_t id, int32_t slot) = 0;
  // Missions the update did not carry keep their stored values.
  virtual bool LoadMissions(uint64_t id, proto::MissionValues* out) = 0;
  virtual bool SaveMissions(uint64_t id, const proto::MissionValues& v) = 0;
  virtual bool LoadParty(uint64_t id, int32_t out[proto::kPartySlots]) = 0;
  virtual bool SaveParty(uint64_t id, const int32_t party[proto::kPartySlots]) = 0;

  // A new gift in one of the account's boxes; its id in `giftId` when given.
  virtual bool AddGift(uint64_t id, GiftBox box, int32_t code, int32_t amount, const std::string& text,
                       int32_t* giftId) = 0;
  // The gifts not yet taken, oldest first, at most `limit`.
  virtual bool LoadGifts(uint64_t id, GiftBox box, int limit, std::vector<StoredGift>* out) = 0;
  // Takes a gift once: a second take of the same gift says kAlreadyTaken.
  virtual TakeGiftResult TakeGift(uint64_t id, GiftBox box, int32_t giftId) = 0;

  // Whether another account holds `nick` already.
  virtual bool NickTaken(const std::string& nick) = 0;
  // Gives the account `nick`; false when another account holds it or the write failed.
  virtual bool SetNick(uint64_t id, const std::string& nick) = 0;

  // Records a purchase, sale or upgrade with its values; `repeated` tells whether the same
  // record was kept within the last `windowSeconds`.
  virtual bool RecordTrade(uint64_t id, TradeKind kind, int32_t a, int32_t b, int32_t c, int windowSeconds,
                           bool* repeated) = 0;
  // A gift code and its reward (the operator's, and the tests').
  virtual bool AddCoupon(const std::string& code, int32_t rewardCode, int32_t amount) = 0;
  // Uses a gift code once per account: its reward goes into the mail box with `text`.
  virtual CouponResult UseCoupon(uint64_t id, const std::string& code, const std::string& text) = 0;

  // Adds the SP the account regained since its SP clock last counted, one point per
  // `secondsPerPoint` up to its maximum SP, at unix time `now`; the SP now held and the seconds
  // until the next point.
  virtual bool GenerateSp(uint64_t id, int secondsPerPoint, int64_t now, int32_t* sp,
                          int32_t* nextSeconds) = 0;

  // --- Friends. A friendship is kept both ways; each list holds at most `most` entries. ---
  // The account that holds `nick`; false when none does.
  virtual bool FindNick(const std::string& nick, uint64_t* id) = 0;
  // The account's friends in the order they became friends, at most `limit`.
  virtual bool LoadBuddies(uint64_t id, int limit, std::vector<StoredBuddy>* out) = 0;
  // The accounts asking `id` to be friends, oldest first, at most `limit`.
  virtual bool LoadBuddyRequests(uint64_t id, int limit, std::vector<StoredBuddy>* out) = 0;
  // `from` asks `to`; refused for itself, an unknown account, friends already, or a full list.
  virtual BuddyResult AddBuddyRequest(uint64_t from, uint64_t to, int most) = 0;
  // `a` and `b` become friends at once, both ways; a request between them is settled by it.
  virtual BuddyResult MakeBuddies(uint64_t a, uint64_t b, int most) = 0;
  // Answers the request of `requester` to `id`: accepted makes them friends, declined drops it.
  virtual BuddyResult AnswerBuddyRequest(uint64_t id, uint64_t requester, bool accept, int most) = 0;
  // Ends the friendship both ways.
  virtual BuddyResult DeleteBuddy(uint64_t id, uint64_t friendId) = 0;
  // `id` uses the support of its friend at unix time `now`; refused while the last use is less
  // than `coolSeconds` ago.
  virtual BuddyResult UseBuddySupport(uint64_t id, uint64_t friendId, int64_t now, int coolSeconds) = 0;
  // `id` gives its friend `points` friendship points, once per `windowSeconds` for each friend.
  virtual BuddyResult GiveBuddyPoint(uint64_t id, uint64_t friendId, int32_t points, int64_t now,
                                     int windowSeconds) = 0;

  // --- The arena ranking: accounts with a nickname, by arena score, higher first; equal scores
  // by the older account first, then by account number. ---
  // The account's rank (0 when it is not ranked), how many are ranked, its score, and the first
  // `limit` lines.
  virtual bool LoadRanking(uint64_t id, int limit, int32_t* rank, int32_t* ranked, int32_t* score,
                           std::vector<StoredRank>* top) = 0;

  // The end of an arena match, in one transaction: the winner's score rises by `gain` and its win
  // streak by one, the loser's score changes by `loss` and its streak ends. False (and nothing
  // kept) when either account is missing or the write failed.
  virtual bool ApplyArenaResult(uint64_t winner, uint64_t loser, int32_t gain, int32_t loss) = 0;
};

}  // namespace server
