#!/usr/bin/env bash
# Two headless players of the real program meet through the lobby's arena screen, on the real
# game server on 127.0.0.1: each comes in through the title, taps the arena button, the party and
# its start (--autoplay arena-lobby), is matched, plays the battle by touches and sees the result;
# the loser is offered to befriend the winner when the lobby is back and takes it, and the server's
# database must then hold the two accounts as friends.
#   arena_lobby_match_check.sh PROGRAM SERVER CONTENT [SHOTS_DIR]
# A new account has no arena ticket: a first run of each player registers the account and stops
# at the arena's "no ticket" offer; the test then gives both accounts five tickets and a nickname
# (the befriend offer names the opponent by it) in the server's database before the match run. With SHOTS_DIR, the first
# player's screenshots (every 60 frames) are kept there.
set -uo pipefail
program=$1 server=$2 content=$3 shots=${4:-}
speed=${ARENA_SPEED:-10}
work=${ARENA_WORK:-$(mktemp -d)}
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -z "${ARENA_WORK:-}" ]] && rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }

mkdir -p "$work/cfg"
XDG_CONFIG_HOME="$work/cfg" "$server" --port 0 --http-port 0 --db "$work/server.db" >"$work/server.log" 2>&1 &
server_pid=$!
port= http=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")
  http=$(sed -n 's/.*HTTP service on \(http:[^ ]*\).*/\1/p' "$work/server.log")
  [[ -n "$port" && -n "$http" && -f "$work/cfg/emberveil/service.key" ]] && break
  sleep 0.05
done
[[ -n "$port" && -n "$http" ]] || { echo "the server did not start:"; cat "$work/server.log"; exit 1; }

# One player: its own save and config folders (with the service's key, as an install has it).
player() {
  local dir=$1 seed=$2 frames=$3 out=$4
  mkdir -p "$dir/save" "$dir/cfg"
  cp "$work/cfg/emberveil/service.key" "$dir/cfg/"
  local shot_args=(--out "$dir/shots")
  [[ -n "$shots" && "$out" == match ]] && shot_args+=(--screenshot-every 60)
  exec "$program" --headless --autoplay arena-lobby --seed "$seed" --speed "$speed" --frames "$frames" \
    --server "127.0.0.1:$port" --service "$http" --content "$content" --save-dir "$dir/save" \
    --config-dir "$dir/cfg" "${shot_args[@]}" >"$dir/$out.out" 2>"$dir/$out.log"
}
account_of() { cat "$1/save/server_account_127.0.0.1_$port"; }
signed() { python3 -c "import sys; v=int(sys.argv[1],16); print(v-(1<<64) if v>=1<<63 else v)" "$1"; }
field() { tr ' ' '\n' <"$1" | sed -n "s/^$2=//p" | tail -n 1; }
query() { sqlite3 "$work/server.db" "$1"; }

# The first run: the accounts are registered and each walk stops at the empty ticket count.
pids=()
for p in 0 1; do player "$work/p$p" $((21 + p)) 6000 first & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid"; done
for p in 0 1; do
  grep -q "arena lobby: no ticket left" "$work/p$p/first.log" || fail "p$p: the first run did not reach the arena's start"
  [[ -s "$work/p$p/save/server_account_127.0.0.1_$port" ]] || fail "p$p: no account was registered"
done
a0=$(signed "$(account_of "$work/p0")") a1=$(signed "$(account_of "$work/p1")")
query "UPDATE accounts SET enter_point = 5, nick = 'Ari' WHERE id = $a0"
query "UPDATE accounts SET enter_point = 5, nick = 'Bora' WHERE id = $a1"

# The match run.
pids=()
for p in 0 1; do player "$work/p$p" $((31 + p)) 60000 match & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid"; done

r0=$(field "$work/p0/match.out" result) r1=$(field "$work/p1/match.out" result)
for p in 0 1; do
  grep -q "arena lobby: matching" "$work/p$p/match.log" || fail "p$p: the arena screen's start did not go into matching"
done
if [[ "$r0" == 1 && "$r1" == 2 ]]; then winner=0 loser=1
elif [[ "$r0" == 2 && "$r1" == 1 ]]; then winner=1 loser=0
else fail "results '$r0' and '$r1' are not one win and one loss"
fi
grep -q "arena lobby: popup 10007 answered" "$work/p$loser/match.log" ||
  fail "p$loser lost but was not offered to befriend the winner"
friends=$(query "SELECT COUNT(*) FROM buddies WHERE (account = $a0 AND buddy = $a1) OR (account = $a1 AND buddy = $a0)")
[[ "$friends" -ge 1 ]] || fail "the server's database does not hold the two accounts as friends (rows '$friends')"
tickets=$(query "SELECT enter_point FROM accounts WHERE id = $a0")
if [[ -n "$shots" ]]; then mkdir -p "$shots" && cp "$work/p0/shots/"*.png "$shots/" 2>/dev/null; fi
echo "winner p$winner, loser p$loser befriended it; friends rows $friends; p0 tickets left $tickets"
