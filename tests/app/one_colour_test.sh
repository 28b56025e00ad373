#!/usr/bin/env bash
# Imports a one-character content folder whose first region offers a single colour, lets the
# headless bot play its only level, and checks that the level is reported completed with both
# regions painted, and that the run exits 0. A one-entry catalogue stays at level 1 after its
# level, so this also shows that completion does not depend on the level number changing.
set -u
importer="$1"; program="$2"; fixture="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/content/Characters"
"$importer" --out "$work/content/Characters" "$fixture/Badge.svg" || { echo "import failed"; exit 1; }
cp "$fixture/catalogue.json" "$work/content/"
"$program" --headless --content "$work/content" --levels 0 --reset --data-dir "$work/data" --fixed-step 0.0166 \
  >"$work/out.log" 2>"$work/err.log"
rc=$?
cat "$work/out.log"
level=$(grep '"level":1,' "$work/out.log")
[ -n "$level" ] || { echo "no line for level 1"; cat "$work/err.log"; exit 1; }
echo "$level" | grep -q '"regions":2,' || { echo "the level should have 2 regions"; exit 1; }
echo "$level" | grep -q '"painted":2,' || { echo "both regions should be painted"; exit 1; }
echo "$level" | grep -q '"completed":true' || { echo "the level should be reported completed"; exit 1; }
[ "$rc" -eq 0 ] || { echo "exit status $rc, expected 0"; exit 1; }
