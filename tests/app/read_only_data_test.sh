#!/usr/bin/env bash
# A data folder that holds the player's progress but cannot be written (a read-only folder or
# file system): the game plays on from the saved level and says once that progress will not be
# saved. As root, whom file modes do not stop, the folder is seen through a read-only mount in a
# namespace of its own; where neither works the test skips (exit 77).
set -u
program="$1"
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/saved" "$work/view"
"$program" --headless --reset --levels 2 --ads instant --data-dir "$work/saved/data" >"$work/seed.out" 2>&1 ||
  { cat "$work/seed.out"; fail "the two levels before the read-only run did not complete"; }
run=("$program" --headless --levels 1 --ads instant --data-dir)
if [ "$(id -u)" -ne 0 ]; then
  chmod -R a-w "$work/saved"
  "${run[@]}" "$work/saved/data" >"$work/out" 2>"$work/err"
elif unshare -rm true 2>/dev/null; then
  unshare -rm sh -c 'mount --bind "$1" "$2" && mount -o remount,bind,ro "$2" && shift 2 && exec "$@"' sh \
    "$work/saved" "$work/view" "${run[@]}" "$work/view/data" >"$work/out" 2>"$work/err"
else
  echo "skip: no way to make a read-only folder here"; exit 77
fi
rc=$?
cat "$work/out" "$work/err"
[ $rc -eq 0 ] || fail "the read-only run exited $rc"
grep -q '^{"level":3,' "$work/out" || fail "the run did not start from the saved level 3"
[ "$(grep -c 'will not be saved' "$work/err")" -eq 1 ] || fail "not said exactly once that progress will not be saved"
echo "read-only data test passed"
