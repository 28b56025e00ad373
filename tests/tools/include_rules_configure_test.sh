#!/usr/bin/env bash
# Configuring reads the include rules the game libraries link by: the tree's rules are accepted,
# and rules with a row that reaches up (two folders that could include each other) stop it.
set -uo pipefail
cmake="$1"
root="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reader="$root/cmake/IncludeRulesRead.cmake"

out=$("$cmake" -DRULES="$root/cmake/IncludeRules.txt" -P "$reader" 2>&1) \
  || { echo "the tree's include rules were refused:"; echo "$out"; exit 1; }

sed -E 's/^(core[[:space:]]+.*)$/\1 progression/' "$root/cmake/IncludeRules.txt" > "$work/rules.txt"
out=$("$cmake" -DRULES="$work/rules.txt" -P "$reader" 2>&1) && { echo "a row reaching up was accepted"; exit 1; }
grep -q 'core may include progression, which is not on a row' <<<"$(tr -s " \n" " " <<<"$out")" \
  || { echo "the upward row was not named:"; echo "$out"; exit 1; }

printf 'state\nstate\n' > "$work/twice.txt"
out=$("$cmake" -DRULES="$work/twice.txt" -P "$reader" 2>&1) && { echo "a folder with two rows was accepted"; exit 1; }
grep -q 'state has two rows' <<<"$(tr -s " \n" " " <<<"$out")" || { echo "the doubled row was not named:"; echo "$out"; exit 1; }
echo "include rules: ok"
