#!/usr/bin/env bash
# Starts the game in a real window under a virtual display and drives it with real input events
# (xdotool). First run: a fresh player traces the first level's outlines by holding the mouse
# button and picks a colour. Second run: from level 3 (two levels played headless first), the bot
# colours the level and the test walks the screens a person meets with real clicks: the
# completion screen, the pen progress panel and its next control, the rating prompt, the gallery
# and a mural. Each screen is captured from the window and checked where a pixel check can see
# a fault: buttons drawn at their full height, no "Done" left under the screens, the percentage
# at most 100 %. The game writes its state (screen, buttons, texts) to a report file four times a
# second, which the driver follows. With TP_SCREENSHOT_DIR set the captures are copied there.
# Skips (exit 77) when no virtual display can be started.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skip: xvfb-run or xdotool missing"; exit 77; }
command -v import >/dev/null && command -v convert >/dev/null || { echo "skip: imagemagick missing"; exit 77; }

# ---- First run: tracing and a palette pick by hand ------------------------------------------
# What the three drivers share: waiting up to 10 s for the game's window (sets $win; stops the
# program started as $pid when none appears).
cat > "$work/lib.sh" <<'DRIVE'
find_window() {
  for _ in $(seq 1 100); do
    win=$(xdotool search --name "Trace & Paint" 2>/dev/null | head -n1)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  echo "no window appeared"; kill "$pid"; exit 1
}
DRIVE
cat > "$work/trace.sh" <<'DRIVE'
#!/usr/bin/env bash
. "$(dirname "$0")/lib.sh"
set -u
program="$1"; work="$2"
report="$work/report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
"$program" --window --no-network-check --reset --data-dir "$work/data" --screenshots "$work/shots" --exit-after 120 \
  --report "$report" >"$work/out.log" 2>&1 &
pid=$!
find_window
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((WIDTH / 2)); cy=$((HEIGHT / 2))
sleep 3
# Trace: hold the mouse button on the play field, lift, and again, until every outline is traced.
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
chmod +x "$work/trace.sh"

xvfb-run -a -s "-screen 0 720x1280x24" "$work/trace.sh" "$program" "$work" || { cat "$work/out.log"; exit 1; }

grep -v '^ALSA lib' "$work/out.log"
[ -f "$work/report.json" ] || { echo "no report written"; exit 1; }
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$work/report.json"; }
[ "$(field outlinesTraced)" -ge 1 ] 2>/dev/null || { echo "no outline was traced"; exit 1; }
[ "$(field outlinesTraced)" = "$(field outlines)" ] || { echo "not every outline was traced"; exit 1; }
[ "$(field painting)" = "true" ] || { echo "the palette pick did not start painting"; exit 1; }
shot="$work/shots/final.png"
[ -f "$shot" ] || { echo "no screenshot"; exit 1; }
# The screenshot shows a scene, not an empty window: its pixels vary.
sd=$(identify -format '%[fx:standard_deviation]' "$shot")
awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || { echo "screenshot is blank (sd $sd)"; exit 1; }
echo "tracing by hand passed"

# The hidden log switch and a toast, on a first launch: real clicks in the window's bottom-right
# corner. Four change nothing, the fifth shows "Logs Enabled" (a toast at the bottom centre, in
# the screenshot) and switches logging on, the sixth only counts.
cat > "$work/toast.sh" <<'DRIVE'
#!/usr/bin/env bash
. "$(dirname "$0")/lib.sh"
set -u
program="$1"; work="$2"
report="$work/toast-report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
"$program" --window --no-network-check --reset --data-dir "$work/toast-data" --screenshots "$work/toast-shots" \
  --exit-after 60 --report "$report" >"$work/toast-out.log" 2>&1 &
pid=$!
find_window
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

# ---- Second run: the screens between levels, the gallery and a mural ------------------------
"$program" --headless --reset --levels 2 --data-dir "$work/walk-data" >"$work/seed.log" 2>&1 ||
  { cat "$work/seed.log"; echo "the two headless levels before the walk did not complete"; exit 1; }

cat > "$work/walk.sh" <<'DRIVE'
#!/usr/bin/env bash
. "$(dirname "$0")/lib.sh"
set -u
program="$1"; work="$2"
report="$work/walk.json"
screen() { sed -n 's/.*"screen":"\([a-z]*\)".*/\1/p' "$report" 2>/dev/null; }
# x y w h of a button the report lists as pressable.
button() { sed -n "s/.*\"buttons\":{.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
wait_screen() {
  for _ in $(seq 1 "$2"); do
    [ "$(screen)" = "$1" ] && return 0
    sleep 0.25
  done
  echo "the $1 screen did not show; the game reports: $(cat "$report")"
  return 1
}
wait_traced() {  # until at least $1 outlines of the level are traced
  for _ in $(seq 1 "$2"); do
    n=$(sed -n 's/.*"outlinesTraced":\([0-9]*\).*/\1/p' "$report" 2>/dev/null)
    [ -n "$n" ] && [ "$n" -ge "$1" ] && return 0
    sleep 0.25
  done
  echo "no outline was traced"
  return 1
}
# Presses a button with a real click; each pressed button changes the screen. A click that
# arrives while the bot's finger is on the play field makes it stand back, so one more follows.
press() {
  local b from; b=$(button "$1"); from=$(screen)
  [ -n "$b" ] || { echo "no '$1' button to press on the $from screen"; return 1; }
  set -- $b
  for _ in 1 2 3; do
    xdotool mousemove --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
    for _ in $(seq 1 8); do
      [ "$(screen)" != "$from" ] && return 0
      sleep 0.25
    done
  done
  return 0
}
capture() {  # the window as the person sees it, and the report at that moment
  import -window "$win" "$work/walk/$1.png"
  cp "$report" "$work/walk/$1.json"
}
mkdir -p "$work/walk"
"$program" --window --no-network-check --autoplay-colouring --data-dir "$work/walk-data" --exit-after 280 \
  --report "$report" >"$work/walk.log" 2>&1 &
pid=$!
find_window
ok=0
{
  # The bot colours level 3 (about a minute in real time); the person takes over at its end.
  wait_traced 1 240 && sleep 0.5 && capture tracing &&
  wait_screen complete 600 && sleep 1.5 && capture complete && press NextButton &&
  wait_screen penprogress 40 && sleep 1.5 && capture penprogress && press NextLevelButton &&
  wait_screen rating 40 && sleep 1 && capture rating && press Close &&
  wait_screen play 80 && sleep 2 && press GalleryButton &&
  wait_screen gallery 40 && sleep 1 && capture gallery && press "MuralEntry 0" &&
  wait_screen mural 80 && sleep 6 && capture mural && press BackButton &&
  wait_screen gallery 80 && press MuralGalleryClose &&  # the gallery comes back with the levels
  wait_screen play 40 && ok=1
} || true
kill -TERM $pid 2>/dev/null
wait $pid
[ $ok -eq 1 ]
DRIVE
chmod +x "$work/walk.sh"

xvfb-run -a -s "-screen 0 720x1280x24" "$work/walk.sh" "$program" "$work" || { grep -v '^ALSA lib' "$work/walk.log"; exit 1; }

# Pixel checks. A button's height as drawn: the rows of its column (a fifth in from its left
# edge, clear of the label) that have the button's colour.
colour_rows() {  # shot x y0 y1 green|blue
  convert "$1" -crop "1x$(($4 - $3))+$2+$3" +repage -depth 8 txt:- |
    awk -v kind="$5" -F'[(),]' 'NR > 1 {
      r = $3; g = $4; b = $5
      if (kind == "green" && g > r + 30 && g > b + 15) n++
      if (kind == "blue" && b > r + 60 && b > g + 20) n++
    } END { print n + 0 }'
}
full_height() {  # name of the capture, button, colour
  local b; b=$(sed -n "s/.*\"buttons\":{.*\"$2\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$work/walk/$1.json")
  [ -n "$b" ] || { echo "$1: no '$2' button"; return 1; }
  set -- "$1" "$2" "$3" $b
  local x=$(($4 + $6 / 5)) h=$7 rows
  rows=$(colour_rows "$work/walk/$1.png" $x $(($5 - $7 / 4)) $(($5 + $7 + $7 / 4)) "$3")
  [ $((rows * 10)) -ge $((h * 7)) ] || { echo "$1: '$2' is drawn $rows of its $h pixels high"; return 1; }
}
# Where the level's "Done" button sits (bottom centre, 360 of 1920 reference units up, 140 high).
no_done() {
  local H W; read -r W H < <(identify -format '%w %h' "$work/walk/$1.png")
  local cy=$((H - H * 360 / 1920)) half=$((H * 70 / 1920))
  local rows; rows=$(colour_rows "$work/walk/$1.png" $((W / 2)) $((cy - half)) $((cy + half)) green)
  [ "$rows" -le $((half / 5)) ] || { echo "$1: a green button shows where the level's Done button sits ($rows rows)"; return 1; }
  grep -q '"CompleteButton"' "$work/walk/$1.json" && { echo "$1: the level's Done button is still pressable"; return 1; }
  return 0
}
status=0
full_height complete NextButton green || status=1
no_done complete || status=1
full_height penprogress NextLevelButton green || status=1
full_height penprogress RewardButton blue || status=1
no_done penprogress || status=1
percent=$(sed -n 's/.*"progressText":"\([0-9]*\)%".*/\1/p' "$work/walk/penprogress.json")
[ -n "$percent" ] && [ "$percent" -le 100 ] || { echo "penprogress: the percentage reads '$percent%'"; status=1; }
full_height rating Close blue || status=1
full_height gallery MuralGalleryClose blue || status=1
full_height mural BackButton blue || status=1
for s in tracing complete penprogress rating gallery mural; do
  sd=$(identify -format '%[fx:standard_deviation]' "$work/walk/$s.png")
  awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || { echo "$s: the capture is blank"; status=1; }
done
if [ -n "${TP_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$TP_SCREENSHOT_DIR"
  for s in tracing complete penprogress rating gallery mural; do cp "$work/walk/$s.png" "$TP_SCREENSHOT_DIR/window-$s.png"; done
fi
[ $status -eq 0 ] || exit 1
echo "window test passed"
