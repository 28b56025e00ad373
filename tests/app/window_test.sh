#!/usr/bin/env bash
# Starts the game in a real window under a virtual display, drives it with real input events
# (xdotool) through the first level's outlines and a palette pick, and checks what the game
# reports and a screenshot of the window. The game writes its state to a report file every half
# second, which the driver follows. Skips (exit 77) when no virtual display can be started.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skip: xvfb-run or xdotool missing"; exit 77; }

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; work="$2"
report="$work/report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
"$program" --window --no-network-check --reset --data-dir "$work/data" --screenshots "$work/shots" --exit-after 120 \
  --report "$report" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  win=$(xdotool search --name "Trace & Paint" 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window appeared"; kill $pid; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((WIDTH / 2)); cy=$((HEIGHT / 2))
sleep 3
# Trace: hold the finger on the play field, lift, and again, until every outline is traced.
for _ in $(seq 1 15); do
  traced=$(field outlinesTraced); total=$(field outlines)
  [ -n "$traced" ] && [ -n "$total" ] && [ "$traced" -ge "$total" ] && break
  xdotool mousemove --window "$win" $cx $cy mousedown 1
  sleep 4
  xdotool mouseup 1
  sleep 1.5
done
# The palette opens a moment later; press its first colour.
for _ in $(seq 1 40); do
  [ "$(field palette)" = "true" ] && break
  sleep 0.25
done
sleep 0.5
pos=$(sed -n 's/.*"paletteButton":\[\([0-9]*\),\([0-9]*\)\].*/\1 \2/p' "$report")
if [ -n "$pos" ]; then
  set -- $pos
  xdotool mousemove --window "$win" "$1" "$2" click 1
fi
for _ in $(seq 1 40); do
  [ "$(field painting)" = "true" ] && break
  sleep 0.25
done
sleep 1
kill -TERM $pid 2>/dev/null
wait $pid
DRIVE
chmod +x "$work/drive.sh"

xvfb-run -a -s "-screen 0 720x1280x24" "$work/drive.sh" "$program" "$work" || { cat "$work/out.log"; exit 1; }

grep -v '^ALSA lib' "$work/out.log"
[ -f "$work/report.json" ] || { echo "no report written"; exit 1; }
cat "$work/report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$work/report.json"; }
[ "$(field outlinesTraced)" -ge 1 ] 2>/dev/null || { echo "no outline was traced"; exit 1; }
[ "$(field outlinesTraced)" = "$(field outlines)" ] || { echo "not every outline was traced"; exit 1; }
[ "$(field painting)" = "true" ] || { echo "the palette pick did not start painting"; exit 1; }
shot="$work/shots/final.png"
[ -f "$shot" ] || { echo "no screenshot"; exit 1; }
# The screenshot shows a scene, not an empty window: its pixels vary.
if command -v identify >/dev/null; then
  sd=$(identify -format '%[fx:standard_deviation]' "$shot")
  awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || { echo "screenshot is blank (sd $sd)"; exit 1; }
fi
# The hidden log switch and a toast, on a first launch: real clicks in the window's bottom-right
# corner. Four change nothing, the fifth shows "Logs Enabled" (a toast at the bottom centre, in
# the screenshot) and switches logging on, the sixth only counts.
cat > "$work/toast.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; work="$2"
report="$work/toast-report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
"$program" --window --no-network-check --reset --data-dir "$work/toast-data" --screenshots "$work/toast-shots" \
  --exit-after 60 --report "$report" >"$work/toast-out.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  win=$(xdotool search --name "Trace & Paint" 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window appeared"; kill $pid; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
x=$((WIDTH - 8)); y=$((HEIGHT - 8))
sleep 1.5
for _ in 1 2 3 4; do xdotool mousemove --window "$win" $x $y click 1; sleep 0.25; done
sleep 0.5
echo "after 4 clicks: toastsShown=$(field toastsShown) useLogs=$(field useLogs)" > "$work/toast-steps.txt"
xdotool mousemove --window "$win" $x $y click 1
sleep 0.6
echo "after 5 clicks: toastsShown=$(field toastsShown) useLogs=$(field useLogs) toast=$(field toast)" >> "$work/toast-steps.txt"
xdotool mousemove --window "$win" $x $y click 1
sleep 0.4
kill -TERM $pid 2>/dev/null
wait $pid
echo "after 6 clicks: toastsShown=$(field toastsShown) useLogs=$(field useLogs)" >> "$work/toast-steps.txt"
DRIVE
chmod +x "$work/toast.sh"
xvfb-run -a -s "-screen 0 720x1280x24" "$work/toast.sh" "$program" "$work" || { cat "$work/toast-out.log"; exit 1; }
cat "$work/toast-steps.txt"
grep -qx 'after 4 clicks: toastsShown=0 useLogs=false' "$work/toast-steps.txt" || { echo "four clicks changed something"; exit 1; }
grep -qx 'after 5 clicks: toastsShown=1 useLogs=true toast="Logs Enabled"' "$work/toast-steps.txt" ||
  { echo "the fifth click did not show the toast and switch logs on"; exit 1; }
grep -qx 'after 6 clicks: toastsShown=1 useLogs=true' "$work/toast-steps.txt" || { echo "the sixth click did more"; exit 1; }
toastshot="$work/toast-shots/final.png"
[ -f "$toastshot" ] || { echo "no toast screenshot"; exit 1; }
if command -v convert >/dev/null; then
  # Just above the toast box's bottom edge (a tenth of the height from the bottom), at the
  # centre: the box's dark grey.
  eval "$(convert "$toastshot" -format 'W=%w H=%h' info:)"
  px=$(convert "$toastshot" -format "%[fx:int(255*p{$((W / 2)),$((H * 9 / 10 - 4))}.r)] %[fx:int(255*p{$((W / 2)),$((H * 9 / 10 - 4))}.g)] %[fx:int(255*p{$((W / 2)),$((H * 9 / 10 - 4))}.b)]" info:)
  set -- $px
  awk -v r="$1" -v g="$2" -v b="$3" 'BEGIN { m = r; if (g > m) m = g; if (b > m) m = b; n = r; if (g < n) n = g; if (b < n) n = b;
    exit !(m < 90 && m - n < 12) }' || { echo "no toast box at the bottom centre (pixel $px)"; exit 1; }
  [ -n "${TP_KEEP_SCREENSHOTS:-}" ] && cp "$toastshot" "$TP_KEEP_SCREENSHOTS/toast.png"
fi
echo "toast step passed"
echo "window test passed"
