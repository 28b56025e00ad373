#!/usr/bin/env bash
# tracepaint-import --quiet prints only the closing table of the pages that need attention (on
# standard error) and the summary line (on standard output): no progress, warnings or errors.
set -u
importer="$1" data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$importer" --quiet --no-picture --out "$work/out" "$data/broken" "$data/thin" "$data/holes.svg" >"$work/out.txt" 2>"$work/err.txt"
cat "$work/err.txt" "$work/out.txt"
grep -qE '^(warning|error): |^\[[0-9]+/' "$work/err.txt" && { echo "FAIL: --quiet printed more than the table"; exit 1; }
grep -q '^summary: the pages that need attention$' "$work/err.txt" || { echo "FAIL: no table"; exit 1; }
grep -q 'broken/not-xml.svg  *refused  *not XML' "$work/err.txt" || { echo "FAIL: a refused page is not listed"; exit 1; }
grep -qE '^imported [0-9]+, failed 12' "$work/out.txt" || { echo "FAIL: the summary line changed"; exit 1; }
echo "quiet import test passed"
