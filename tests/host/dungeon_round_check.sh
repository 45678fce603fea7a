#!/usr/bin/env bash
# A new player's dungeon round through the real program on a fresh save folder: from the lobby by
# touches into the first technical stage and back with the list open and the next stage enabled;
# then a second run on the same folder opens the same dungeon and finds the stage still cleared.
set -euo pipefail
program=$1 content=$2 round=$3 again=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # replay $1 for $2 frames on the shared save folder
  "$program" --headless --lobby --seed 7 --video end --input "$1" --frames "$2" --content "$content" \
    --save-dir "$work/save" 2>/dev/null | tail -n 1
}
first=$(run "$round" 3100)
second=$(run "$again" 420)
echo "round: $first"
echo "again: $second"
fail=0
expect() {  # line $1 must hold the fields $3..; $2 names the line
  local line=$1 name=$2
  shift 2
  for want in "$@"; do
    [[ " $line " == *" $want "* ]] || { echo "$name: expected $want"; fail=1; }
  done
}
# Back in the lobby (scene 2) after a won battle, one stage cleared and paid for (SP 10 - 1),
# the technical list shown with its first dungeon open and two of its stages to start.
expect "$first" round "scene=2" "result=1" "clears=1" "sp=9" "list=0" "dungeon=0" "enabled=2"
expect "$second" again "scene=2" "clears=1" "list=0" "dungeon=0" "enabled=2"
"$program" --check-save "$work/save" >/dev/null || { echo "the save folder does not check"; fail=1; }
exit $fail
