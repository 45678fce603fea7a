#!/usr/bin/env bash
# A battle won headless is kept: a new run of the program with the same save folder shows the
# gold, experience, stages cleared and items (the drop) the battle gave, and the folder's check
# finds every file whole.
set -euo pipefail
program=$1 content=$2 replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lobby() {
  "$program" --headless --lobby --frames 240 --content "$content" --save-dir "$work/save" 2>/dev/null | tail -n 1
}
field() {  # the value of field $2 in summary line $1
  sed -n "s/.* $2=\([0-9-]*\).*/\1/p" <<<"$1"
}
before=$(lobby)
battle=$("$program" --headless --battle 0:0:1 --input "$replay" --frames 8400 --content "$content" \
  --save-dir "$work/save" 2>/dev/null | tail -n 1)
after=$(lobby)
echo "before: $before"
echo "battle: $battle"
echo "after:  $after"
[[ "$battle" == *" result=1 "* ]] || { echo "the battle was not won"; exit 1; }
fail=0
for f in gold heroexp clears items; do
  b=$(field "$before" $f) a=$(field "$after" $f)
  if [[ -z "$a" || -z "$b" || "$a" -le "$b" ]]; then
    echo "$f not kept: $b before the battle, $a after"
    fail=1
  fi
done
"$program" --check-save "$work/save" || { echo "the save folder does not check"; fail=1; }
exit $fail
