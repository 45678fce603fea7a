#!/usr/bin/env bash
# Plays the recorded prologue headless twice through the real program and checks it from the
# summary line: the same line both times, the battle on the way won, no event left running, and
# the party on the prologue's second map, with no allocation in a frame that built or loaded nothing.
set -euo pipefail
program=$1 content=$2 replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  EV_COUNT_ALLOCS=1 "$program" --headless --story 0 --lang ko --input "$replay" --frames 1700 --content "$content" \
    --save-dir "$work/save$1" 2>/dev/null | tail -n 1
}
first=$(run 1)
second=$(run 2)
echo "first:  $first"
echo "second: $second"
[[ "$first" == "$second" ]] || { echo "the two plays differ"; exit 1; }
[[ "$first" == *" map=p1 "* ]] || { echo "the prologue did not reach its second map"; exit 1; }
[[ "$first" == *" event=-1 "* ]] || { echo "an event still runs at the end"; exit 1; }
[[ "$first" == *" result=1 "* ]] || { echo "the prologue's battle was not won"; exit 1; }
[[ "$first" == *" allocs=0"* ]] || { echo "steady frames allocated"; exit 1; }
