#!/usr/bin/env bash
# Arena matches between two headless clients of the real program, each played by the arena bot
# (--autoplay arena, its own seed), through the real game server on 127.0.0.1. Every match must
# end with one winner and one loser, and both clients must print the same state hash (taken in
# the room creator's orientation) in their summary lines and at every turn change in their logs.
#   arena_match_check.sh PROGRAM SERVER CONTENT MATCHES PAIRS [kill|corrupt]
# MATCHES matches run PAIRS at a time (the server pairs the waiting clients as it likes; the logs
# name who met whom), every client with a seed of its own. With "kill" (run one pair at a time)
# the second client of each match is killed after its third turn: the first must win once the
# server notices. With "corrupt" the second client of each match moves its random cursor by one
# while it replays turn 4 (EV_ARENA_CORRUPT_TURN): the cursor check must find it and the snapshot
# sync repair it before the turn changes, so the hashes still agree turn by turn.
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

# One client (run in the background, the program replaces its subshell so that a kill reaches
# it): its own save and config folders, the bot with `seed`.
client() {
  local dir=$1 seed=$2 corrupt=${3:-}
  mkdir -p "$dir/save" "$dir/cfg"
  [[ -n "$corrupt" ]] && export EV_ARENA_CORRUPT_TURN=$corrupt
  exec "$program" --headless --arena --autoplay arena --seed "$seed" --speed "$speed" --frames "$frames" \
    ${ARENA_LANG:+--lang "$ARENA_LANG"} \
    --server "127.0.0.1:$port" --content "$content" --save-dir "$dir/save" --config-dir "$dir/cfg" --out "$dir/shots" \
    >"$dir/out" 2>"$dir/log"
}

field() { tr ' ' '\n' <"$1" | sed -n "s/^$2=//p" | tail -n 1; }
turns() { sed -n 's/.*arena turn \([0-9]*\) hash \([0-9a-f]*\).*/\1 \2/p' "$1"; }

failed=0 divergences=0 played=0
me_of() { sed -n 's/.*arena match: account \([0-9a-f]*\) against \([0-9a-f]*\).*/\1/p' "$1/log" | tail -n 1; }
opp_of() { sed -n 's/.*arena match: account \([0-9a-f]*\) against \([0-9a-f]*\).*/\2/p' "$1/log" | tail -n 1; }

# The two clients a and b of one match, as the server paired them.
check_pair() {
  local a=$1 b=$2
  local ra rb ha hb
  ra=$(field "$a/out" result) rb=$(field "$b/out" result)
  ha=$(field "$a/out" arena) hb=$(field "$b/out" arena)
  played=$((played + 1))
  if ! { [[ "$ra" == 1 && "$rb" == 2 ]] || [[ "$ra" == 2 && "$rb" == 1 ]]; }; then
    echo "$a and $b: results '$ra' and '$rb' are not one win and one loss"; failed=$((failed + 1))
  fi
  if [[ -z "$(turns "$a/log")" ]]; then
    echo "$a: no turn was logged"; failed=$((failed + 1))
  elif [[ -z "$ha" || "$ha" != "$hb" ]] || ! diff -q <(turns "$a/log") <(turns "$b/log") >/dev/null; then
    echo "$a and $b diverged (summary hashes '$ha' and '$hb')"
    diff <(turns "$a/log") <(turns "$b/log") | head -n 4
    divergences=$((divergences + 1))
  fi
}

# Pairs the clients of a batch by the accounts their logs name.
check_batch() {
  local dirs=("$@") c d me opp found
  for c in "${dirs[@]}"; do
    me=$(me_of "$c") opp=$(opp_of "$c")
    if [[ -z "$me" ]]; then
      echo "$c: no match started"; tail -n 3 "$c/log"; failed=$((failed + 1)); continue
    fi
    [[ "$me" < "$opp" ]] || continue
    found=
    for d in "${dirs[@]}"; do
      [[ "$(me_of "$d")" == "$opp" && "$(opp_of "$d")" == "$me" ]] && found=$d
    done
    if [[ -z "$found" ]]; then
      echo "$c: its opponent $opp is not among the clients"; failed=$((failed + 1)); continue
    fi
    check_pair "$c" "$found"
  done
}

m=0
while ((m < matches)); do
  pids=()
  dirs=()
  for ((p = 0; p < pairs && m < matches; p++, m++)); do
    for side in 0 1; do
      mkdir -p "$work/m$m"
      corrupt=
      [[ "$fault" == corrupt && $side == 1 ]] && corrupt=4
      client "$work/m$m/$side" $((2 * m + 11 + side)) $corrupt &
      pids+=($!)
      dirs+=("$work/m$m/$side")
    done
    if [[ "$fault" == kill ]]; then
      # The second client goes once its match has run three turns.
      victim=${pids[-1]} victim_dir=${dirs[-1]}
      (for _ in $(seq 600); do
         grep -q "arena turn 3 " "$victim_dir/log" 2>/dev/null && break
         sleep 0.1
       done
       kill -9 "$victim" 2>/dev/null) &
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  if [[ "$fault" == kill ]]; then
    # Every client left alone wins once the server has seen its opponent go.
    for ((i = 0; i < ${#dirs[@]}; i += 2)); do
      played=$((played + 1))
      r=$(field "${dirs[i]}/out" result)
      [[ "$r" == 1 ]] || { echo "${dirs[i]}: left alone, it ended with result '$r'"; failed=$((failed + 1)); }
    done
  else
    check_batch "${dirs[@]}"
  fi
  if [[ "$fault" == corrupt ]]; then
    for ((i = 1; i < ${#dirs[@]}; i += 2)); do
      grep -q "on purpose" "${dirs[i]}/log" || { echo "${dirs[i]}: the cursor was not corrupted"; failed=$((failed + 1)); }
      grep -q "RECV SYNC" "${dirs[i]}/log" || { echo "${dirs[i]}: no snapshot repaired it"; failed=$((failed + 1)); }
      grep -q "differs from" "${dirs[i - 1]}/log" || { echo "${dirs[i - 1]}: the check found nothing"; failed=$((failed + 1)); }
    done
  fi
done
echo "matches $played, failed $failed, divergences $divergences"
echo "divergences $divergences"
((failed == 0 && divergences == 0))
