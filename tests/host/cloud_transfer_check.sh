#!/usr/bin/env bash
# A save moves to another device through the cloud folder, through the real program: a battle is
# won in save folder A; an upload from A's lobby whose marker fails keeps every local file; the
# upload tried again moves the progress to the cloud, deletes A's progress files and ends the game;
# a download cut off halfway leaves the offer in place; then a fresh save folder B with the same
# cloud folder takes the title's offer (one load failing on the way and retried from the network
# error box) and its lobby shows A's progress, which B keeps on its next start.
set -euo pipefail
program=$1 content=$2 replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cloud=$work/cloud
progress_files="stageopen_sav dungeon_sav level_sav inventory_sav invencnt_sav party_sav tuto_sav mission_sav
  arenain_sav timeinfo_sav day_sav"
fail=0
bad() {
  echo "$1"
  fail=1
}
run() {  # run SAVE_DIR FRAMES TOUCHES|- [options...]: the summary line
  local dir=$1 frames=$2 input=()
  [[ $3 == - ]] || input=(--input "$3")
  shift 3
  "$program" --headless --frames "$frames" --content "$content" --save-dir "$dir" --cloud-dir "$cloud" \
    "${input[@]}" "$@" 2>"$work/last.log" | tail -n 1
  cat "$work/last.log" >>"$work/log"
}
field() {  # the value of field $2 in summary line $1
  sed -n "s/.* $2=\([0-9-]*\).*/\1/p" <<<"$1"
}
local_files() {  # the progress files present in folder $1
  local n=0
  for f in $progress_files; do [[ -e "$1/$f" ]] && n=$((n + 1)); done
  echo $n
}
touches() {  # touches NAME "FRAME X Y"...: a touch file of taps
  local out=$work/$1.touches
  shift
  : >"$out"
  for t in "$@"; do
    read -r frame x y <<<"$t"
    printf '%d down 0 %d %d\n%d up 0 %d %d\n' "$frame" "$x" "$y" $((frame + 1)) "$x" "$y" >>"$out"
  done
  echo "$out"
}

"$program" --headless --battle 0:0:1 --input "$replay" --frames 8400 --content "$content" \
  --save-dir "$work/a" --cloud-dir "$cloud" 2>/dev/null | tail -n 1 | grep -q ' result=1 ' ||
  { echo "the battle was not won"; exit 1; }

# The lobby: the first-start box's OK, the cloud button, yes; then no on the failure box.
upload=$(touches upload "200 400 315" "230 754 94" "260 347 331" "600 447 331")
mkdir -p "$work/a-before"
before=$(run "$work/a" 900 "$upload" --lobby --cloud-fail save:uploadInfo)
cp "$work"/a/*_sav "$work/a-before/"
[[ $(local_files "$work/a") -ge 5 ]] || bad "the first lobby left $(local_files "$work/a") progress files"
[[ ! -e "$cloud/uploadInfo" ]] || bad "a marker was stored although its save failed"
grep -q 'fails as planned' "$work/log" || bad "the planned marker fault never came"

# The same upload with the service answering: the game ends at the touch after success.
sent=$(run "$work/a" 1200 "$(touches upload2 "200 400 315" "230 754 94" "260 347 331" "700 400 240")" --lobby)
echo "before: $before"
echo "upload: $sent"
[[ $(field "$sent" frames) -lt 1200 ]] || bad "the game did not end after the upload"
[[ $(local_files "$work/a") -eq 0 ]] || bad "$(local_files "$work/a") progress files stayed after the upload"
[[ $(head -c 2 "$cloud/uploadInfo" 2>/dev/null) == "1;" ]] || bad "no waiting marker in the cloud"
for f in "$work"/a-before/*_sav; do
  [[ -e "$cloud/$(basename "$f")" ]] || bad "$(basename "$f") was not uploaded"
done

# A download stopped halfway (the program ends before the last load): the offer stays.
offer=$(touches offer "100 400 240")
run "$work/b" 130 "$offer" >/dev/null
grep -q 'LOAD_RESULT_\[6\]_1' "$work/last.log" || bad "the cut download had loaded nothing"
! grep -q 'DOWNLOADSUCCESS' "$work/last.log" || bad "the download was not cut"
[[ $(head -c 2 "$cloud/uploadInfo") == "1;" ]] || bad "a cut download took the marker"
[[ ! -e "$work/b/party_sav" ]] || bad "a cut download wrote local files from half the loads"

# The download in full on a fresh folder; the load of party_sav fails once and the error box's
# touch retries it; then the success box and the promotional pictures are closed.
took=$(run "$work/b" 1000 "$(touches take "100 400 240" "200 400 240" "330 400 240" "700 775 25")" \
  --cloud-fail load:party_sav)
echo "taken:  $took"
[[ $(head -c 2 "$cloud/uploadInfo") == "0;" ]] || bad "the marker does not say the save was taken"
grep -q 'NETERROR_2\[6\]' "$work/log" || bad "the planned load fault never came"
[[ $(field "$took" scene) == 2 ]] || bad "the lobby was not reached after the download"
for f in gold heroexp clears items level; do
  [[ -n $(field "$sent" $f) && $(field "$took" $f) == $(field "$sent" $f) ]] ||
    bad "$f: $(field "$sent" $f) uploaded, $(field "$took" $f) downloaded"
done
[[ $(field "$took" gold) -gt 0 && $(field "$took" clears) -gt 0 ]] || bad "the downloaded progress is a new game's"
for f in "$cloud"/*_sav; do
  name=$(basename "$f")
  [[ $name == timeinfo_sav ]] && continue  # the running timers are written as they stand then
  cmp -s "$f" "$work/b/$name" || bad "$name differs from the cloud's"
done

# The next start of B needs no cloud: its own files bring the same progress back.
again=$(run "$work/b" 240 - --lobby)
for f in gold heroexp clears items level; do
  [[ $(field "$again" $f) == $(field "$took" $f) ]] || bad "$f not kept by B: $(field "$again" $f)"
done
"$program" --check-save "$work/b" >/dev/null || bad "B's save folder does not check"
exit $fail
