#!/usr/bin/env bash
# A developer start naming a stage the content pack does not have, or a stage file that cannot be
# read, is one line on stderr and exit 2 before anything starts; a stage the pack has still starts.
set -uo pipefail
program=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
# A copy of the pack whose first technical stage (both languages) is cut to three bytes.
cp -rL "$content" "$work/pack"
for f in $(find "$work/pack" -path '*dungeon/technical/t0s0.btl'); do printf 'abc' >"$f"; done
for start in 0:9:9 0:0:5 1:0:1 0:0:9999 0:0:0@cut; do
  pack=$content
  [[ $start == *@cut ]] && { start=${start%@cut}; pack=$work/pack; }
  "$program" --headless --battle "$start" --frames 30 --content "$pack" --save-dir "$work/save" \
    >"$work/out" 2>"$work/err"
  rc=$?
  lines=$(wc -l <"$work/err")
  if [[ $rc != 2 || $lines != 1 ]] || ! grep -q -- "--battle $start" "$work/err"; then
    echo "--battle $start (pack $pack): exit $rc with $lines lines on stderr, wanted exit 2 and one line:"
    cat "$work/err"
    fail=1
  fi
done
"$program" --headless --battle 0:0:1 --frames 30 --content "$content" --save-dir "$work/save2" \
  >"$work/out" 2>/dev/null || { echo "--battle 0:0:1 did not start"; fail=1; }
exit $fail
