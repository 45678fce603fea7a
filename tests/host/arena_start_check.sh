#!/usr/bin/env bash
# Two headless players of the real program meet on the real game server through --arena: both are
# paired, enter the arena battle on the match's start and raise no network error on the way, paced
# at the default headless speed. Then a second pair, one of which is killed once its battle is up:
# the server notices, gives the match to the other and tells it.
set -euo pipefail
program=$1 server=$2 content=$3
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

"$server" --port 0 --http-port 0 --db "$work/server.db" >"$work/server.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [[ -n "$port" ]] && break
  sleep 0.05
done
[[ -n "$port" ]] || { echo "the server did not start:"; cat "$work/server.log"; exit 1; }

player() {  # name frames; run in the background, its process id in $!
  mkdir -p "$work/$1"
  exec "$program" --headless --arena --server "127.0.0.1:$port" --frames "$2" --lang en --content "$content" \
    --save-dir "$work/$1/save" --config-dir "$work/$1/config" >"$work/$1/out" 2>"$work/$1/log"
}

player a 3000 &
pa=$!
pids+=($pa)
player b 3000 &
pb=$!
pids+=($pb)
wait "$pa" "$pb"
for p in a b; do
  summary=$(tail -n 1 "$work/$p/out")
  echo "$p: $summary"
  [[ "$summary" == *" scene=3 "* ]] || { echo "$p did not enter the arena battle"; exit 1; }
  grep -q "RECV:4011" "$work/$p/log" || { echo "$p had no match start"; exit 1; }
  if grep -q -e "SEND ERROR" -e "NETERRORPOP" "$work/$p/log"; then
    echo "$p raised a network error:"; grep -e "SEND ERROR" -e "NETERRORPOP" "$work/$p/log"; exit 1
  fi
done
grep -q "arena: room 1 pairs" "$work/server.log" || { echo "the server paired nobody"; exit 1; }

# A player killed in its battle loses the match; the other is told.
player c 6000 &
pc=$!
pids+=($pc)
player d 6000 &
pd=$!
pids+=($pd)
started() { [[ $(grep -c "arena: match .* starts" "$work/server.log") -ge 2 ]]; }
for _ in $(seq 1 400); do
  started && break
  sleep 0.05
done
started || { echo "the second pair did not start"; exit 1; }
kill -9 "$pd"
wait "$pd" 2>/dev/null || true
wait "$pc"
grep -q "by the other leaving" "$work/server.log" || { echo "the server did not decide the match"; exit 1; }
grep -q "RECV:4015" "$work/c/log" || { echo "the other player was not told the result"; exit 1; }
sed -n 's/.*\(arena: .* beats .*\)/\1/p' "$work/server.log"
echo "ok"
