// The PostgreSQL schema and statements. The tables and columns are SQLite's, version by version;
// the client's free bytes (gift texts, gift codes) are BYTEA, since a TEXT column of a UTF-8
// database refuses what is not UTF-8, and units keep the order they were first sent in `seq`.
#include "server/PgSchema.h"

#include <iterator>

#include "server/PgStore.h"

namespace server {

namespace {

const char* const kMigrations[] = {
    R"sql(
CREATE TABLE issued (id BIGINT PRIMARY KEY);
CREATE TABLE accounts (
  id BIGINT PRIMARY KEY,
  created BIGINT NOT NULL,
  level INTEGER NOT NULL DEFAULT 1,
  gold INTEGER NOT NULL DEFAULT 0,
  jewel INTEGER NOT NULL DEFAULT 0,
  costume BYTEA,
  enter_point INTEGER NOT NULL DEFAULT 0,
  sp INTEGER NOT NULL DEFAULT 0,
  max_sp INTEGER NOT NULL DEFAULT 0,
  grade INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT 0,
  win_streak INTEGER NOT NULL DEFAULT 0,
  arena_count INTEGER NOT NULL DEFAULT 0,
  attend_day INTEGER NOT NULL DEFAULT 0,
  inven_slots INTEGER NOT NULL DEFAULT 0,
  buddy_point INTEGER NOT NULL DEFAULT 0,
  exp INTEGER NOT NULL DEFAULT 0,
  mp INTEGER NOT NULL DEFAULT 0,
  nick TEXT NOT NULL DEFAULT '',
  party BYTEA,
  story_open BYTEA,
  story_use BYTEA,
  stage_clear BYTEA,
  dungeon_clear BYTEA,
  raid_times BYTEA,
  event_times BYTEA
);
CREATE TABLE units (
  seq BIGSERIAL,
  account BIGINT NOT NULL REFERENCES accounts(id),
  hero INTEGER NOT NULL,
  equip BYTEA NOT NULL,
  level INTEGER NOT NULL,
  hp INTEGER NOT NULL,
  awaken INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  pos_buff BYTEA NOT NULL,
  UNIQUE (account, hero)
);
CREATE TABLE items (
  account BIGINT NOT NULL REFERENCES accounts(id),
  slot INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  upgrade INTEGER NOT NULL,
  enforce_exp INTEGER NOT NULL,
  grade INTEGER NOT NULL,
  is_new INTEGER NOT NULL,
  time BIGINT NOT NULL,
  count INTEGER NOT NULL,
  jewel BYTEA NOT NULL,
  opt_type BYTEA NOT NULL,
  opt_value BYTEA NOT NULL,
  PRIMARY KEY (account, slot)
);
CREATE TABLE missions (
  account BIGINT NOT NULL REFERENCES accounts(id),
  region INTEGER NOT NULL,
  idx INTEGER NOT NULL,
  state INTEGER NOT NULL,
  progress INTEGER NOT NULL,
  PRIMARY KEY (account, region, idx)
);
)sql",
    R"sql(
CREATE TABLE gifts (
  id SERIAL PRIMARY KEY,
  account BIGINT NOT NULL REFERENCES accounts(id),
  box INTEGER NOT NULL,
  code INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  text BYTEA NOT NULL,
  created BIGINT NOT NULL,
  taken BIGINT
);
CREATE INDEX gifts_waiting ON gifts (account, box, taken);
)sql",
    R"sql(
CREATE UNIQUE INDEX accounts_nick ON accounts (nick) WHERE nick <> '';
)sql",
    R"sql(
CREATE TABLE trades (
  id BIGSERIAL PRIMARY KEY,
  account BIGINT NOT NULL REFERENCES accounts(id),
  kind INTEGER NOT NULL,
  a INTEGER NOT NULL,
  b INTEGER NOT NULL,
  c INTEGER NOT NULL,
  at BIGINT NOT NULL
);
CREATE INDEX trades_by_account ON trades (account, kind, at);
CREATE TABLE coupons (
  code BYTEA PRIMARY KEY,
  reward_code INTEGER NOT NULL,
  amount INTEGER NOT NULL
);
CREATE TABLE coupon_uses (
  account BIGINT NOT NULL REFERENCES accounts(id),
  code BYTEA NOT NULL REFERENCES coupons(code),
  at BIGINT NOT NULL,
  PRIMARY KEY (account, code)
);
)sql",
    R"sql(
ALTER TABLE accounts ADD COLUMN sp_time BIGINT NOT NULL DEFAULT 0;
)sql",
    R"sql(
CREATE TABLE buddies (
  seq BIGSERIAL,
  account BIGINT NOT NULL REFERENCES accounts(id),
  buddy BIGINT NOT NULL REFERENCES accounts(id),
  since BIGINT NOT NULL,
  support_at BIGINT NOT NULL DEFAULT 0,
  point_at BIGINT NOT NULL DEFAULT 0,
  UNIQUE (account, buddy)
);
CREATE TABLE buddy_requests (
  seq BIGSERIAL,
  target BIGINT NOT NULL REFERENCES accounts(id),
  requester BIGINT NOT NULL REFERENCES accounts(id),
  at BIGINT NOT NULL,
  UNIQUE (target, requester)
);
CREATE INDEX accounts_ranking ON accounts (score DESC, created, id) WHERE nick <> '';
)sql",
};
static_assert(std::size(kMigrations) == PgStore::kSchemaVersion);

const char* const kSql[] = {
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "INSERT INTO issued (id) VALUES ($1)",
    "INSERT INTO accounts (id, created) VALUES ($1, $2)",
    "SELECT 1 FROM accounts WHERE id = $1",
    // A write that reads before it writes holds the account's row, so two processes serving
    // one account take turns.
    "SELECT 1 FROM accounts WHERE id = $1 FOR UPDATE",
    "SELECT level, gold, jewel, costume, enter_point, sp, max_sp, grade, score, win_streak, arena_count, "
    "attend_day, inven_slots, buddy_point, exp, mp, nick FROM accounts WHERE id = $1",
    "UPDATE accounts SET level = $2, gold = $3, jewel = $4, costume = $5, enter_point = $6, sp = $7, "
    "max_sp = $8, grade = $9, win_streak = $10, arena_count = $11, inven_slots = $12, buddy_point = $13, "
    "exp = $14, mp = $15 WHERE id = $1",
    "SELECT story_open, story_use, stage_clear, dungeon_clear, raid_times, event_times FROM accounts "
    "WHERE id = $1",
    "UPDATE accounts SET story_open = $2, story_use = $3, stage_clear = $4, dungeon_clear = $5, "
    "raid_times = $6, event_times = $7 WHERE id = $1",
    "SELECT hero, equip, level, hp, awaken, exp, pos_buff FROM units WHERE account = $1 ORDER BY seq",
    "SELECT COUNT(*) FROM units WHERE account = $1",
    "SELECT 1 FROM units WHERE account = $1 AND hero = $2",
    "INSERT INTO units (account, hero, equip, level, hp, awaken, exp, pos_buff) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (account, hero) DO UPDATE SET "
    "equip = excluded.equip, level = excluded.level, hp = excluded.hp, awaken = excluded.awaken, "
    "exp = excluded.exp, pos_buff = excluded.pos_buff",
    "SELECT slot, kind, upgrade, enforce_exp, grade, is_new, time, count, jewel, opt_type, opt_value "
    "FROM items WHERE account = $1 ORDER BY slot",
    "INSERT INTO items (account, slot, kind, upgrade, enforce_exp, grade, is_new, time, count, jewel, "
    "opt_type, opt_value) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
    "ON CONFLICT (account, slot) DO UPDATE SET kind = excluded.kind, upgrade = excluded.upgrade, "
    "enforce_exp = excluded.enforce_exp, grade = excluded.grade, is_new = excluded.is_new, "
    "time = excluded.time, count = excluded.count, jewel = excluded.jewel, opt_type = excluded.opt_type, "
    "opt_value = excluded.opt_value",
    "DELETE FROM items WHERE account = $1 AND slot = $2",
    "SELECT region, idx, state, progress FROM missions WHERE account = $1",
    "INSERT INTO missions (account, region, idx, state, progress) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (account, region, idx) DO UPDATE SET state = excluded.state, progress = excluded.progress",
    "SELECT party FROM accounts WHERE id = $1",
    "UPDATE accounts SET party = $2 WHERE id = $1",
    "INSERT INTO gifts (account, box, code, amount, text, created) VALUES ($1, $2, $3, $4, $5, $6) "
    "RETURNING id",
    "SELECT id, code, amount, text, created FROM gifts WHERE account = $1 AND box = $2 AND taken IS NULL "
    "ORDER BY id LIMIT $3",
    "SELECT taken IS NOT NULL FROM gifts WHERE account = $1 AND box = $2 AND id = $3",
    // The row lock makes a take from a second process wait for the first, then find it taken.
    "UPDATE gifts SET taken = $4 WHERE account = $1 AND box = $2 AND id = $3 AND taken IS NULL",
    "SELECT 1 FROM accounts WHERE nick = $1",
    "UPDATE accounts SET nick = $2 WHERE id = $1",
    "SELECT 1 FROM trades WHERE account = $1 AND kind = $2 AND a = $3 AND b = $4 AND c = $5 AND at >= $6 "
    "LIMIT 1",
    "INSERT INTO trades (account, kind, a, b, c, at) VALUES ($1, $2, $3, $4, $5, $6)",
    "INSERT INTO coupons (code, reward_code, amount) VALUES ($1, $2, $3) ON CONFLICT (code) DO UPDATE SET "
    "reward_code = excluded.reward_code, amount = excluded.amount",
    "SELECT reward_code, amount FROM coupons WHERE code = $1",
    // The key (account, code) makes a use from a second process wait, then do nothing.
    "INSERT INTO coupon_uses (account, code, at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
    "SELECT sp, max_sp, sp_time FROM accounts WHERE id = $1 FOR UPDATE",
    "UPDATE accounts SET sp = $2, sp_time = $3 WHERE id = $1",
    // Two accounts' rows locked in one order, so two results of the same pair never deadlock.
    "SELECT id FROM accounts WHERE id = $1 OR id = $2 ORDER BY id FOR UPDATE",
    "UPDATE accounts SET score = score + $2, win_streak = win_streak + 1 WHERE id = $1",
    "UPDATE accounts SET score = score + $2, win_streak = 0 WHERE id = $1",
    // The ranking's reads see one snapshot, so the rank, the count and the lines agree.
    "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY",
    "SELECT id FROM accounts WHERE nick = $1 AND nick <> ''",
    "SELECT a.id, a.score, a.level, a.party, a.grade, a.buddy_point, b.support_at, a.nick FROM buddies b "
    "JOIN accounts a ON a.id = b.buddy WHERE b.account = $1 ORDER BY b.seq LIMIT $2",
    "SELECT a.id, a.score, a.level, a.party, a.grade, a.buddy_point, 0, a.nick FROM buddy_requests r "
    "JOIN accounts a ON a.id = r.requester WHERE r.target = $1 ORDER BY r.seq LIMIT $2",
    "SELECT COUNT(*) FROM buddies WHERE account = $1",
    "SELECT COUNT(*) FROM buddy_requests WHERE target = $1",
    "SELECT 1 FROM buddies WHERE account = $1 AND buddy = $2",
    "SELECT 1 FROM buddy_requests WHERE target = $1 AND requester = $2",
    "INSERT INTO buddy_requests (target, requester, at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
    "DELETE FROM buddy_requests WHERE (target = $1 AND requester = $2) OR (target = $2 AND requester = $1)",
    "INSERT INTO buddies (account, buddy, since) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
    "DELETE FROM buddies WHERE (account = $1 AND buddy = $2) OR (account = $2 AND buddy = $1)",
    // The friendship's row lock: a support or a point given from two processes at once counts once.
    "SELECT support_at, point_at FROM buddies WHERE account = $1 AND buddy = $2 FOR UPDATE",
    "UPDATE buddies SET support_at = $3 WHERE account = $1 AND buddy = $2",
    "UPDATE buddies SET point_at = $3 WHERE account = $1 AND buddy = $2",
    "UPDATE accounts SET buddy_point = buddy_point + $2 WHERE id = $1",
    "SELECT score, created FROM accounts WHERE id = $1 AND nick <> ''",
    "SELECT COUNT(*) FROM accounts WHERE nick <> '' AND (score > $1 OR (score = $1 AND (created < $2 OR "
    "(created = $2 AND id < $3))))",
    "SELECT COUNT(*) FROM accounts WHERE nick <> ''",
    "SELECT nick, score, grade, party FROM accounts WHERE nick <> '' ORDER BY score DESC, created, id LIMIT "
    "$1",
};
static_assert(std::size(kSql) == kPgStatementCount);

}  // namespace

std::span<const char* const> PgMigrations() {
  return kMigrations;
}

std::span<const char* const> PgStatements() {
  return kSql;
}

}  // namespace server
