#!/usr/bin/env bash
# ./play's options after "--" are the caller's: a relative path names a place in the folder it
# was called from, not in the repository. The script runs in a copy of the tree whose
# dependency installer, CMake and program are stand-ins that record what they were given.
set -u
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

repo="$work/repo"
mkdir -p "$repo/tools" "$repo/build/play/app" "$work/bin" "$work/caller"
cp "$source_dir/play" "$repo/play"
printf '#!/bin/sh\nexit 0\n' >"$repo/tools/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "cwd=$PWD"\necho "args=$*"\n' >"$repo/build/play/app/tracepaint"
chmod +x "$repo/play" "$repo/tools/install-deps" "$work/bin/cmake" "$repo/build/play/app/tracepaint"

out=$(cd "$work/caller" && PATH="$work/bin:$PATH" "$repo/play" -- --screenshots shots --content my-pages) ||
  fail "./play exited $?: $out"
echo "$out"
grep -qx "cwd=$work/caller" <<<"$out" || fail "the program did not run in the caller's folder"
grep -qx "args=--screenshots shots --content my-pages" <<<"$out" || fail "the options did not reach the program"
echo "play script test passed"
