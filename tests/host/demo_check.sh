#!/usr/bin/env bash
# Plays the built-in demo headless through the real program, with its screenshots, and checks
# that it comes through the title and the lobby into its battle by touches alone, wins it, writes
# its fourteen pictures and ends with the state hash pinned for it.
set -euo pipefail
program=$1 content=$2
here=$(cd "$(dirname "$0")" && pwd)
pinned=$(awk '$1 == "demo" { print $2 }' "$here/data/pinned_hashes.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
output=$("$program" --headless --content "$content" --save-dir "$work/save" --out "$work/shots" 2>/dev/null)
echo "$output"
summary=$(tail -n 1 <<<"$output")
[[ "$summary" == *" scene=3 "* && "$summary" == *" result=1 "* ]] || { echo "the demo did not win its battle"; exit 1; }
[[ "$summary" == *" map=p1 "* ]] || { echo "the demo did not play the prologue through to its second map"; exit 1; }
[[ "$summary" == *" hash=$pinned"* ]] || { echo "the state hash is not the pinned $pinned"; exit 1; }
shots=$(find "$work/shots" -name 'frame*.png' | wc -l)
[[ $shots -eq 14 ]] || { echo "$shots screenshots instead of 14"; exit 1; }
