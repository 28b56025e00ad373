#!/usr/bin/env bash
# Every page of the folder of thin-region pages imports into a ready folder, and the autoplay bot
# plays each of its levels to the end: regions too thin to paint must not make a page unwinnable,
# and neither may regions just above the limit, strokes in the colour group or a stray shape.
# Usage: thin_pages_test.sh <tracepaint-import> <tracepaint> <pages folder> <work folder>
set -euo pipefail
importer=$1 game=$2 pages=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
pageCount=$(find "$pages" -maxdepth 1 -name '*.svg' | wc -l)

if ! "$importer" --ready --picture-size 256 --out "$work/game" "$pages" >"$work/summary.txt" 2>"$work/import.log"; then
  echo "the import failed:"; cat "$work/import.log" "$work/summary.txt"; exit 1
fi
if ! grep -q "^imported $pageCount, failed 0; [0-9]* regions too thin to paint drawn in their own colour" "$work/summary.txt"; then
  echo "unexpected summary:"; cat "$work/summary.txt" "$work/import.log"; exit 1
fi

# Just below the limit is drawn in its own colour, just above it is painted.
if ! grep -q 'limit-edge.svg  *imported  *2 regions too thin to paint' "$work/import.log"; then
  echo "limit-edge.svg: not exactly its two regions below the limit drawn in their own colour:"; cat "$work/import.log"; exit 1
fi

status=0
"$game" --headless --content "$work/game" --levels 0 --reset --fixed-step 0.0166 --data-dir "$work/data" \
  >"$work/play.jsonl" 2>"$work/play.log" || status=$?
cat "$work/play.jsonl"
completed=$(grep -c '"completed":true' "$work/play.jsonl" || true)
if [ "$status" -ne 0 ] || [ "$completed" -ne "$pageCount" ]; then
  echo "the bot finished $completed of $pageCount pages (exit status $status)"; tail -20 "$work/play.log"; exit 1
fi
echo "all $pageCount pages imported and played to the end"
