#!/usr/bin/env bash
# Plays a recorded story walk headless twice through the real program and checks it from the
# summary line: the same line both times, the battle met on the way won, the leader back on the
# field at the place the last touch walked it to (a monster met again would end the walk in a new
# battle), and no allocation in any frame that built no scene. The fifth argument is the world
# (default 1); a sixth, "allocs-unchecked", leaves the allocation count out.
set -euo pipefail
program=$1 content=$2 replay=$3 expect=$4 world=${5:-1} allocs=${6:-checked}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  EV_COUNT_ALLOCS=1 "$program" --headless --story "$world" --input "$replay" --frames 2700 --content "$content" \
    --save-dir "$work/save$1" 2>/dev/null | tail -n 1
}
first=$(run 1)
second=$(run 2)
echo "first:  $first"
echo "second: $second"
[[ "$first" == "$second" ]] || { echo "the two plays differ"; exit 1; }
[[ "$first" == *" scene=3 "* ]] || { echo "the walk did not end in the game"; exit 1; }
[[ "$first" == *" result=1 "* ]] || { echo "the battle on the way was not won"; exit 1; }
[[ "$first" == *" $expect "* ]] || { echo "the leader is not at $expect"; exit 1; }
[[ "$allocs" != checked || "$first" == *" allocs=0"* ]] || { echo "steady frames allocated"; exit 1; }
