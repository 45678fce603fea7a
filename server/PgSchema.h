// The PostgreSQL schema: its migrations (kept in step with the SQLite ones, version by version)
// and the text of every prepared statement, by number.
#pragma once

#include <span>

namespace server {

enum PgStatement : int {
  kPgBegin,
  kPgCommit,
  kPgRollback,
  kPgIssue,
  kPgInsertAccount,
  kPgAccountExists,
  kPgLockAccount,
  kPgLoadUser,
  kPgSaveUser,
  kPgLoadPlay,
  kPgSavePlay,
  kPgLoadUnits,
  kPgCountUnits,
  kPgUnitExists,
  kPgSaveUnit,
  kPgLoadItems,
  kPgSaveItem,
  kPgDeleteItem,
  kPgLoadMissions,
  kPgSaveMission,
  kPgLoadParty,
  kPgSaveParty,
  kPgAddGift,
  kPgLoadGifts,
  kPgGiftTaken,
  kPgTakeGift,
  kPgNickTaken,
  kPgSetNick,
  kPgTradeRepeated,
  kPgRecordTrade,
  kPgAddCoupon,
  kPgFindCoupon,
  kPgUseCoupon,
  kPgLoadSpClock,
  kPgSaveSpClock,
  kPgLockPair,
  kPgArenaWin,
  kPgArenaLoss,
  kPgBeginSnapshot,
  kPgFindNick,
  kPgLoadBuddies,
  kPgLoadBuddyRequests,
  kPgCountBuddies,
  kPgCountBuddyRequests,
  kPgIsBuddy,
  kPgHasBuddyRequest,
  kPgAddBuddyRequest,
  kPgDropBuddyRequests,
  kPgInsertBuddy,
  kPgDeleteBuddies,
  kPgLoadBuddyClock,
  kPgSetSupportAt,
  kPgSetPointAt,
  kPgAddBuddyPoint,
  kPgRankOf,
  kPgRankAbove,
  kPgRankedCount,
  kPgRankTop,
  kPgStatementCount
};

// Entry i brings the schema from version i to version i + 1.
std::span<const char* const> PgMigrations();
// Indexed by PgStatement.
std::span<const char* const> PgStatements();

}  // namespace server
