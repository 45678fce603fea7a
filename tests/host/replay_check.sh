#!/usr/bin/env bash
# Plays a recorded battle headless twice through the real program and checks the outcome from
# its summary line: a victory, the same state hash both times and the hash pinned for it in
# data/pinned_hashes.txt, and no allocation in any frame that built no scene.
set -euo pipefail
program=$1 content=$2 replay=$3
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$replay" .replay)
pinned=$(awk -v n="$name" '$1 == n { print $2 }' "$here/data/pinned_hashes.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  EV_COUNT_ALLOCS=1 "$program" --headless --battle 0:0:1 --input "$replay" --frames 8400 --content "$content" \
    --save-dir "$work/save$1" 2>/dev/null | tail -n 1
}
first=$(run 1)
second=$(run 2)
echo "first:  $first"
echo "second: $second"
[[ "$first" == "$second" ]] || { echo "the two plays differ"; exit 1; }
[[ "$first" == *" scene=3 result=1 "* ]] || { echo "the replay did not win the battle"; exit 1; }
[[ -n "$pinned" ]] || { echo "no hash pinned for $name"; exit 1; }
[[ "$first" == *" hash=$pinned"* ]] || { echo "the state hash is not the pinned $pinned"; exit 1; }
[[ "$first" == *" allocs=0"* ]] || { echo "steady frames allocated"; exit 1; }
