#!/usr/bin/env bash
# A new player's prologue entered from the lobby through the real program, twice on fresh save
# folders: the same line both times, the story menu's notice kept as seen, and the leader on the
# prologue's field at the place the last touch walked it to.
set -euo pipefail
program=$1 content=$2 replay=$3 expect=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  "$program" --headless --lobby --seed 7 --input "$replay" --frames 1500 --content "$content" \
    --save-dir "$work/save$1" 2>/dev/null | tail -n 1
}
first=$(run 1)
second=$(run 2)
echo "first:  $first"
echo "second: $second"
[[ "$first" == "$second" ]] || { echo "the two plays differ"; exit 1; }
[[ "$first" == *" scene=3 "* ]] || { echo "the walk did not end in the game"; exit 1; }
[[ "$first" == *" $expect"* ]] || { echo "the leader is not at $expect"; exit 1; }
[[ -f "$work/save1/firststory" ]] || { echo "the story notice was not kept as seen"; exit 1; }
