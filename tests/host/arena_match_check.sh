#!/usr/bin/env bash
# Arena matches between two headless clients of the real program, each played by the arena bot
# (--autoplay arena, its own seed), through the real game server on 127.0.0.1. Every match must
# end with one winner and one loser, and both clients must print the same state hash (taken in
# the room creator's orientation) in their summary lines and at every turn change in their logs.
#   arena_match_check.sh PROGRAM SERVER CONTENT MATCHES PAIRS [kill]
# MATCHES matches run PAIRS at a time, each pair with seeds of its own. With "kill" one client of
# each match is killed after its third turn: the other must win once the server notices.
# Prints "divergences N" at the end; exits 1 when any match failed or diverged.
set -uo pipefail
program=$1 server=$2 content=$3 matches=${4:-1} pairs=${5:-1} fault=${6:-}
speed=${ARENA_SPEED:-10}
frames=${ARENA_FRAMES:-60000}
work=${ARENA_WORK:-$(mktemp -d)}
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -z "${ARENA_WORK:-}" ]] && rm -rf "$work"
}
trap cleanup EXIT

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

# One client: its own save and config folders, the bot with `seed`.
client() {
  local dir=$1 seed=$2
  mkdir -p "$dir/save" "$dir/cfg"
  "$program" --headless --arena --autoplay arena --seed "$seed" --speed "$speed" --frames "$frames" \
    --server "127.0.0.1:$port" --content "$content" --save-dir "$dir/save" --config-dir "$dir/cfg" \
    >"$dir/out" 2>"$dir/log"
}

field() { tr ' ' '\n' <"$1" | sed -n "s/^$2=//p" | tail -n 1; }
turns() { sed -n 's/.*arena turn \([0-9]*\) hash \([0-9a-f]*\).*/\1 \2/p' "$1"; }

failed=0 divergences=0 played=0
check_match() {
  local m=$1 a="$work/m$1/a" b="$work/m$1/b"
  local ra rb ha hb
  ra=$(field "$a/out" result) rb=$(field "$b/out" result)
  ha=$(field "$a/out" arena) hb=$(field "$b/out" arena)
  played=$((played + 1))
  if [[ "$fault" == kill ]]; then
    if [[ "$ra" != 1 ]]; then
      echo "match $m: the client left alone ended with result '$ra', not a win"; failed=$((failed + 1))
    fi
    return
  fi
  if ! { [[ "$ra" == 1 && "$rb" == 2 ]] || [[ "$ra" == 2 && "$rb" == 1 ]]; }; then
    echo "match $m: results '$ra' and '$rb' are not one win and one loss"; failed=$((failed + 1))
    tail -n 3 "$a/log" "$b/log"
  fi
  if [[ -z "$ha" || "$ha" != "$hb" ]] || ! diff -q <(turns "$a/log") <(turns "$b/log") >/dev/null; then
    echo "match $m: the two clients diverged (summary hashes '$ha' and '$hb')"
    diff <(turns "$a/log") <(turns "$b/log") | head -n 4
    divergences=$((divergences + 1))
  fi
  [[ -n "$(turns "$a/log")" ]] || { echo "match $m: no turn was logged"; failed=$((failed + 1)); }
}

m=0
while ((m < matches)); do
  pids=()
  started=()
  for ((p = 0; p < pairs && m < matches; p++, m++)); do
    mkdir -p "$work/m$m"
    client "$work/m$m/a" $((2 * m + 11)) &
    pids+=($!)
    client "$work/m$m/b" $((2 * m + 12)) &
    pids+=($!)
    started+=("$m")
    if [[ "$fault" == kill ]]; then
      # The second client goes once the match has run three turns.
      victim=${pids[-1]}
      (for _ in $(seq 600); do
         grep -q "arena turn 3 " "$work/m$m/b/log" 2>/dev/null && break
         sleep 0.1
       done
       kill -9 "$victim" 2>/dev/null) &
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  for s in "${started[@]}"; do check_match "$s"; done
done
echo "matches $played, failed $failed, divergences $divergences"
echo "divergences $divergences"
((failed == 0 && divergences == 0))
