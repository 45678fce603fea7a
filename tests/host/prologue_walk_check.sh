#!/usr/bin/env bash
# A new player's prologue entered from the lobby through the real program, twice on fresh save
# folders: the lobby's touches, then the recorded prologue (conversations, the walk, its battle,
# the exit) played on once its field is up. Checked from the summary line: the same line both
# times, the story menu's notice kept as seen, the battle won and the party on the second map.
set -euo pipefail
program=$1 content=$2 lobby=$3 prologue=$4
# The prologue's field comes up this many frames later from the lobby than for --story 0.
later=379
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  cat "$lobby"
  awk -v d="$later" '!/^#/ && NF { print $1 + d, $2, $3, $4, $5 }' "$prologue"
} >"$work/script.replay"
run() {
  "$program" --headless --lobby --lang ko --input "$work/script.replay" --frames $((1700 + later)) \
    --content "$content" --save-dir "$work/save$1" 2>/dev/null | tail -n 1
}
first=$(run 1)
second=$(run 2)
echo "first:  $first"
echo "second: $second"
[[ "$first" == "$second" ]] || { echo "the two plays differ"; exit 1; }
[[ "$first" == *" scene=3 "* ]] || { echo "the walk did not end in the game"; exit 1; }
[[ "$first" == *" map=p1 "* ]] || { echo "the prologue did not reach its second map"; exit 1; }
[[ "$first" == *" result=1 "* ]] || { echo "the prologue's battle was not won"; exit 1; }
[[ -f "$work/save1/firststory" ]] || { echo "the story notice was not kept as seen"; exit 1; }
