#!/usr/bin/env bash
# The headless program's promises at its edges: a content folder named on the command line that
# cannot be played is an error naming it, and so is a wrong --ads; a level that does not finish
# in time is marked, the run carries on to the next one, the summary counts what was attempted
# and the exit status fails.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/no-catalogue"
for dir in /nonexistent-content "$work/no-catalogue"; do
  "$program" --headless --reset --data-dir "$work/data" --content "$dir" >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -ne 0 ] || fail "--content $dir exited 0"
  grep -q -- "$dir" "$work/err" || fail "--content $dir: the message does not name the folder: $(cat "$work/err")"
  grep -q '"level"' "$work/out" && fail "--content $dir: a level was played anyway"
done

# A catalogue naming templates the folder does not hold (the source folder, say), and an import
# made without --ready (templates, no catalogue): refused at load with status 2, saying what is
# missing or what to do, before any frame is played.
mkdir -p "$work/source/Characters" "$work/not-ready/Characters"
echo '[{"CharacterPath": "Characters/Bear", "name": "Bear"}]' >"$work/source/catalogue.json"
echo '{}' >"$work/not-ready/Characters/Bear.prefab"
for c in "source:Characters/Bear.prefab" "not-ready:import with --ready to make a playable folder"; do
  dir="$work/${c%%:*}"; want="${c#*:}"
  "$program" --headless --reset --data-dir "$work/data" --content "$dir" >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] || fail "--content $dir exited $rc, not 2"
  grep -qF -- "$want" "$work/err" || fail "--content $dir: the message does not say '$want': $(cat "$work/err")"
  grep -q '"level"' "$work/out" && fail "--content $dir: a level was played anyway"
done

# Output that cannot land: a screenshots folder or a report under a plain file. An error naming
# the path, status 2, nothing played.
touch "$work/plain-file"
for opt in "--screenshots $work/plain-file/shots" "--report $work/plain-file/report.json"; do
  # shellcheck disable=SC2086
  "$program" --headless --reset --data-dir "$work/data" $opt >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] || fail "$opt exited $rc, not 2: $(cat "$work/err")"
  grep -qF -- "$opt" "$work/err" || fail "$opt: the message does not name it: $(cat "$work/err")"
  grep -q '"level"' "$work/out" && fail "$opt: a level was played anyway"
done

# A word where a number goes says so; an option mistyped gets the nearest one suggested.
for c in "--levels two:'two' is not a number" "--levels 5000:not in range 0 to 1000" "--levle 3:did you mean --levels?" \
         "--screenshot x:did you mean --screenshots?"; do
  args="${c%%:*}"; want="${c#*:}"
  # shellcheck disable=SC2086
  "$program" --headless --reset --data-dir "$work/data" $args >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -ne 0 ] || fail "$args exited 0"
  grep -qF -- "$want" "$work/err" || fail "$args: the message does not say '$want': $(cat "$work/err")"
done

# A way of playing ads that does not exist is refused by name before anything plays.
"$program" --headless --reset --data-dir "$work/data" --ads sometimes >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] || fail "--ads sometimes exited $rc, not 2"
grep -q -- "--ads sometimes" "$work/err" || fail "--ads sometimes: the message does not name it: $(cat "$work/err")"
grep -q '"level"' "$work/out" && fail "--ads sometimes: a level was played anyway"

# Every level is stuck within a tenth of a second: all three are attempted, each is marked.
"$program" --headless --reset --data-dir "$work/data" --levels 3 --level-limit 0.1 >"$work/out" 2>"$work/err"
rc=$?
cat "$work/out"
[ $rc -ne 0 ] || fail "a run with stuck levels exited 0"
[ "$(grep -c '"completed":false' "$work/out")" -eq 3 ] || fail "not every stuck level has its line"
for n in 1 2 3; do grep -q "^{\"level\":$n," "$work/out" || fail "level $n was not attempted"; done
grep -q '"summary":true,"levels":3,"completed":0,"stuck":\[1,2,3\]' "$work/out" || fail "the summary does not add up"
echo "headless run test passed"
