#!/usr/bin/env bash
# Two headless players of the real program (own save and config folders) through the real game
# server on 127.0.0.1, each driven by its own recorded touches and typing: the first registers a
# nickname through the lobby's nickname entry; the second tries the same name, is refused with the
# box, and registers another; the first, back in the lobby, opens the arena screen, whose ranking
# lists both accounts by score. The results are read from the server's database, the programs'
# summary lines and logs.
#   social_two_clients_check.sh PROGRAM SERVER CONTENT DATA_DIR
set -uo pipefail
program=$1 server=$2 content=$3 data=$4
work=${SOCIAL_WORK:-$(mktemp -d)}
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -z "${SOCIAL_WORK:-}" ]] && rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; exit 1; }

mkdir -p "$work/cfg"
XDG_CONFIG_HOME="$work/cfg" "$server" --port 0 --http-port 0 --db "$work/server.db" >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")
  [[ -n "$port" ]] && break
  sleep 0.05
done
[[ -n "$port" ]] || { echo "the server did not start:"; cat "$work/server.log"; exit 1; }

# One player's run in the lobby: NAME's folders, its recorded input, FRAMES frames; its output
# and log go to out$RUN and log$RUN.
play() {
  local name=$1 run=$2 input=$3 frames=$4
  mkdir -p "$work/$name/save" "$work/$name/cfg"
  "$program" --headless --lobby --input "$input" --frames "$frames" --server "127.0.0.1:$port" \
    --content "$content" --save-dir "$work/$name/save" --config-dir "$work/$name/cfg" \
    ${SOCIAL_SHOTS:+--screenshot-every 10 --out "$work/$name/shots$run"} \
    >"$work/$name/out$run" 2>"$work/$name/log$run"
  local rc=$?
  ((rc == 0)) || { echo "$name: exit $rc"; tail -n 5 "$work/$name/log$run"; exit 1; }
  tail -n 1 "$work/$name/out$run"
}
field() { tr ' ' '\n' <"$1" | sed -n "s/^$2=//p" | tail -n 1; }
query() { sqlite3 "$work/server.db" "$1"; }
account_of() { cat "$work/$1/save/server_account_127.0.0.1_$port"; }
nick_of() { query "SELECT nick FROM accounts WHERE printf('%016x', id) = '$(account_of "$1")'"; }

# 1. Nicknames: the first is taken, the second player's first try is refused with the box.
echo "first:  $(play first 1 "$data/social_nick_first.replay" 1600)"
echo "second: $(play second 1 "$data/social_nick_second.replay" 2200)"
[[ "$(query 'SELECT COUNT(*) FROM accounts')" == 2 ]] || fail "expected two accounts"
[[ "$(account_of first)" != "$(account_of second)" ]] || fail "both players play one account"
[[ "$(nick_of first)" == "별빛" ]] || fail "the first player's nickname is '$(nick_of first)', not 별빛"
[[ "$(nick_of second)" == "Dawn" ]] || fail "the second player's nickname is '$(nick_of second)', not Dawn"
[[ "$(query "SELECT COUNT(*) FROM accounts WHERE nick = '별빛'")" == 1 ]] || fail "별빛 was registered twice"
answers() { grep -c "RECV:$2\$" "$work/$1/log1"; }
[[ "$(answers second 4038)" == 2 && "$(answers second 4039)" == 1 ]] ||
  fail "the second player: $(answers second 4038) nickname checks and $(answers second 4039) registrations, not 2 and 1"
echo "nicknames: $(account_of first) 별빛, $(account_of second) Dawn (after one refusal)"

# 2. The ranking on the arena screen, by score. No arena match is played here, so the scores are
# set in the store: the newer account higher, so that the order is the score's, not the age's.
query "UPDATE accounts SET score = 1500 WHERE nick = 'Dawn'; UPDATE accounts SET score = 1200 WHERE nick = '별빛'"
echo "first:  $(play first 2 "$data/social_arena_ranking.replay" 1600)"
shown=$(field "$work/first/out2" ranking)
[[ "$shown" == "Dawn:1500,별빛:1200" ]] || fail "the arena screen lists '$shown', not Dawn:1500,별빛:1200"
grep -q "CheckRank: rank 2 of 2" "$work/first/log2" || fail "the first player is not told it ranks 2 of 2"
[[ "$(query "SELECT score FROM accounts WHERE nick = '별빛'")" == 1200 ]] || fail "opening the arena changed the score"
echo "ranking: $shown"
echo "ok"
