#!/usr/bin/env bash
# Assist mode with real input under a virtual display: a fresh player switches Assist on in the
# settings panel (real clicks), then holds the mouse button down on the play field and does
# nothing else but lift it to pick a colour when the palette asks; the pen traces every outline
# and paints every region by itself and the level reaches its completion screen. The game writes
# its state to a report file four times a second, which the driver follows; every wait is on a
# state the game reports, with a deadline generous for a loaded machine.
# Skips (exit 77) when no virtual display can be started.
set -u
program="$1"
work=$(mktemp -d)
export SDL_RENDER_VSYNC=0
trap 'rm -rf "$work"' EXIT
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skip: xvfb-run or xdotool missing"; exit 77; }

cat > "$work/assist.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; work="$2"
report="$work/report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null | tr -d '"'; }
button() { sed -n "s/.*\"buttons\":{.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
frame() { local f; f=$(field frame); echo "${f:-0}"; }
settle() {  # until the game has run $1 more frames
  local until=$(($(frame) + $1)) deadline=$((SECONDS + 120))
  while [ "$(frame)" -lt $until ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
}
wait_for() {  # until COMMAND holds, SECONDS at most
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do eval "$1" && return 0; sleep 0.25; done
  echo "gave up after $2 s waiting for: $1; the game reports: $(cat "$report" 2>/dev/null)"; return 1
}
click_box() { [ -n "${1:-}" ] || return 1; set -- $1; xdotool mousemove --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1; }
# Presses the button NAME until COMMAND holds (a press may be lost to a screen still settling).
press_until() {
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    eval "$2" && return 0
    click_box "$(button "$1")"; settle 120
  done
  eval "$2" || { echo "pressing '$1' did not bring: $2; the game reports: $(cat "$report")"; return 1; }
}
"$program" --window --no-network-check --reset --data-dir "$work/data" --exit-after 1500 \
  --report "$report" >"$work/out.log" 2>&1 &
pid=$!
deadline=$((SECONDS + 120))
win=""
while [ -z "$win" ] && [ $SECONDS -lt $deadline ]; do
  win=$(xdotool search --onlyvisible --name "Trace & Paint" 2>/dev/null | tail -n1)
  [ -n "$win" ] && ! xdotool getwindowgeometry "$win" >/dev/null 2>&1 && win=""
  sleep 0.1
done
[ -n "$win" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((WIDTH / 2)); cy=$((HEIGHT / 2))
# The one button: held on the play field; lifted only to pick a colour when the palette asks.
play_held() {
  local deadline=$((SECONDS + 600)) pos
  xdotool mousemove --window "$win" $cx $cy mousedown 1
  while [ "$(field screen)" != complete ] && [ $SECONDS -lt $deadline ]; do
    if [ "$(field palette)" = true ]; then
      xdotool mouseup 1
      settle 60
      pos=$(sed -n 's/.*"paletteButton":\[\([0-9]*\),\([0-9]*\)\].*/\1 \2/p' "$report")
      [ -n "$pos" ] && { set -- $pos; xdotool mousemove --window "$win" "$1" "$2" click 1; }
      settle 120
      xdotool mousemove --window "$win" $cx $cy mousedown 1
    fi
    sleep 0.25
  done
  xdotool mouseup 1
  [ "$(field screen)" = complete ]
}
ok=0
{
  wait_for '[ -n "$(field outlines)" ] && [ -n "$(button SettingsButton)" ]' 120 && settle 240 &&
  press_until SettingsButton '[ -n "$(button Assist)" ]' &&
  press_until Assist '[ -z "$(button Assist)" ]' && settle 120 &&
  play_held && ok=1
} || true
[ $ok -eq 1 ] || echo "the level did not finish with the button held; the game reports: $(cat "$report")"
kill -TERM $pid 2>/dev/null
wait $pid
[ $ok -eq 1 ]
DRIVE
chmod +x "$work/assist.sh"
xvfb-run -a -s "-screen 0 720x1280x24" "$work/assist.sh" "$program" "$work" || { cat "$work/out.log"; exit 1; }
echo "assist window test passed"
