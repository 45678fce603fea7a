#!/usr/bin/env bash
# Runs the real program with each kind of bad input and checks that it stops before starting,
# with exit code 2 and one line on standard error; and that a headless run with a touch file and
# no --frames ends by itself shortly after the file's last touch.
set -uo pipefail
program=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/adir" "$work/save"
: > "$work/empty.rep"
printf '# only a comment\n\n' > "$work/comments.rep"
printf '30 down 0 400 240\n32 up 0 400 240\n' > "$work/tap.rep"
touch "$work/afile"
failed=0

expect_refused() {
  local what=$1
  shift
  local rc=0
  timeout 60 "$@" >"$work/out" 2>"$work/err" || rc=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [[ $rc -ne 2 || $lines -ne 1 ]]; then
    echo "FAIL $what: exit $rc, $lines lines on standard error:"
    sed 's/^/  /' "$work/err" | head -5
    failed=1
  else
    echo "ok   $what: $(cat "$work/err")"
  fi
}

base=(--headless --content "$content" --save-dir "$work/save")
expect_refused "input is a folder" "$program" "${base[@]}" --input "$work/adir"
expect_refused "input is empty" "$program" "${base[@]}" --input "$work/empty.rep"
expect_refused "input has only comments" "$program" "${base[@]}" --input "$work/comments.rep"
expect_refused "content is missing" "$program" --headless --content "$work/none" --save-dir "$work/save" --frames 5
expect_refused "content is not a pack" "$program" --headless --content "$work/adir" --save-dir "$work/save" --frames 5
expect_refused "out cannot be written" "$program" "${base[@]}" --frames 5 --screenshot-every 1 --out "$work/afile/shots"
expect_refused "no display server" env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:99 "$program" \
  --content "$content" --save-dir "$work/save"

# The tap's last event is at frame 32: the run ends on its own, 120 frames later.
rc=0
summary=$(timeout 120 "$program" "${base[@]}" --input "$work/tap.rep" 2>/dev/null | tail -n 1) || rc=$?
if [[ $rc -ne 0 || "$summary" != frames=152\ * ]]; then
  echo "FAIL a touch file without --frames: exit $rc, summary '$summary'"
  failed=1
else
  echo "ok   a touch file without --frames ends: $summary"
fi
exit $failed
