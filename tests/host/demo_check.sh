#!/usr/bin/env bash
# Plays the built-in demo headless through the real program, with its screenshots, and checks
# that it comes through the title into the lobby by touches alone, opens the lobby's screens
# there (missions, options, heroes, shop), wins the prologue's battle, reaches its second map,
# writes its fourteen pictures and ends with the state hash pinned for it.
set -euo pipefail
program=$1 content=$2
here=$(cd "$(dirname "$0")" && pwd)
pinned=$(awk '$1 == "demo" { print $2 }' "$here/data/pinned_hashes.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
output=$("$program" --headless --content "$content" --save-dir "$work/save" --config-dir "$work/config" \
  --out "$work/shots" 2>"$work/log")
echo "$output"
summary=$(tail -n 1 <<<"$output")
# The game's own log says which screens opened, in the order the demo touches them.
opened=$(sed -n 's/.*lobby: the \(.*\) screen opens$/\1/p' "$work/log" | paste -sd, -)
[[ "$opened" == "missions,options,hero management,shop" ]] ||
  { echo "the lobby's screens opened were '$opened', not the missions, options, heroes and shop"; exit 1; }
[[ "$summary" == "frames=8400 "* ]] || { echo "the demo did not play its 8400 frames"; exit 1; }
[[ "$summary" == *" scene=3 "* && "$summary" == *" result=1 "* ]] || { echo "the demo did not win its battle"; exit 1; }
[[ "$summary" == *" map=p1 "* ]] || { echo "the demo did not play the prologue through to its second map"; exit 1; }
[[ "$summary" == *" gold=0 jewel=0 "* ]] || { echo "the demo's tour spent or gained what it should not"; exit 1; }
[[ "$summary" == *" hash=$pinned"* ]] || { echo "the state hash is not the pinned $pinned"; exit 1; }
shots=$(find "$work/shots" -name 'frame*.png' | wc -l)
[[ $shots -eq 14 ]] || { echo "$shots screenshots instead of 14"; exit 1; }
