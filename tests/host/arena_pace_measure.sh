#!/usr/bin/env bash
# Measures how fast headless arena players may run on loopback: for each --speed given, REPS
# times, starts one emberveil-server and two `emberveil --headless --arena` players 0.3 s apart
# and counts the pairs in which both reached the match's start (4011) with no network error box
# before it. Not part of the test suite; its figures are in docs/server.md.
#
# usage: arena_pace_measure.sh PROGRAM SERVER CONTENT REPS FRAMES SPEED...
set -uo pipefail
program=$1 server=$2 content=$3 reps=$4 frames=$5
shift 5
for speed in "$@"; do
  clean=0 early=0
  for _ in $(seq 1 "$reps"); do
    work=$(mktemp -d)
    "$server" --port 0 --http-port 0 --db "$work/server.db" >"$work/server.log" 2>&1 &
    sp=$!
    port=""
    for _ in $(seq 1 100); do
      port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
      [[ -n "$port" ]] && break
      sleep 0.05
    done
    for p in a b; do
      "$program" --headless --arena --speed "$speed" --server "127.0.0.1:$port" --frames "$frames" --lang en \
        --content "$content" --save-dir "$work/$p/save" --config-dir "$work/$p/config" >/dev/null 2>"$work/$p.log" &
      eval "pid_$p=$!"
      sleep 0.3
    done
    wait "$pid_a" "$pid_b"
    kill "$sp" 2>/dev/null
    wait "$sp" 2>/dev/null
    good=0
    for p in a b; do
      start=$(grep -n "RECV:4011" "$work/$p.log" | head -n 1 | cut -d: -f1)
      box=$(grep -n -e "NETERRORPOP" -e "SEND ERROR" "$work/$p.log" | head -n 1 | cut -d: -f1)
      [[ -n "$start" && ( -z "$box" || "$box" -gt "$start" ) ]] && good=$((good + 1))
      [[ -n "$box" && ( -z "$start" || "$box" -lt "$start" ) ]] && early=$((early + 1))
    done
    [[ $good == 2 ]] && clean=$((clean + 1))
    rm -rf "$work"
  done
  echo "speed $speed: $clean of $reps pairs started cleanly; players with a box before the start: $early"
done
