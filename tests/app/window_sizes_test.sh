#!/usr/bin/env bash
# The level in every window shape: the game in a real window under a virtual display, the bot
# playing, resized to 540x960, 360x640, 1280x720 and back to 540x960. Each capture must have the
# window's new size and show a picture (not a blank window), and the level's picture (where the
# game reports drawing it; canvas units are h/1920 pixels) must lie below the top bar and above
# the controls at the bottom and the banner. With TP_SCREENSHOT_DIR set the
# captures are copied there (window-size-*.png). Skips (exit 77) without a virtual display.
set -u
program="$1"
work=$(mktemp -d)
# A virtual display has no vertical blank to wait for: presenting with vsync there stalled the
# window's loop for minutes at a time on a loaded machine. The game paces its own frames.
export SDL_RENDER_VSYNC=0
trap 'rm -rf "$work"' EXIT
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null ||
  { echo "skip: xvfb-run, xdotool or imagemagick missing"; exit 77; }

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; work="$2"
report="$work/report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
frame() { local f; f=$(field frame); echo "${f:-0}"; }
settle() {  # until the window has drawn $1 more frames, two minutes at most
  local until=$(($(frame) + $1)) deadline=$((SECONDS + 120))
  while [ "$(frame)" -lt $until ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
}
"$program" --window --no-network-check --reset --autoplay --ads instant --data-dir "$work/data" --exit-after 900 \
  --report "$report" >"$work/game.log" 2>&1 &
pid=$!
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  win=$(xdotool search --onlyvisible --name "Trace & Paint" 2>/dev/null | tail -n1)
  [ -n "$win" ] && xdotool getwindowgeometry "$win" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window appeared"; kill $pid; exit 1; }
# Until the bot is painting (the picture framed for the level), then each size in turn.
deadline=$((SECONDS + 300))
until [ "$(field painting)" = true ] || [ $SECONDS -ge $deadline ]; do sleep 0.25; done
n=0
for size in 540x960 360x640 1280x720 540x960; do
  n=$((n + 1))
  xdotool windowsize "$win" "${size%x*}" "${size#*x}"; xdotool windowmove "$win" 0 0
  settle 360
  import -window "$win" "$work/$n-$size.png"
  cp "$report" "$work/$n-$size.json"
done
kill -TERM $pid 2>/dev/null
wait $pid
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1400x1400x24" "$work/drive.sh" "$program" "$work" || { cat "$work/game.log"; exit 1; }

status=0
for shot in "$work"/*.png; do
  name=$(basename "$shot" .png); size=${name#*-}
  read -r w h < <(identify -format '%w %h' "$shot")
  [ "${w}x${h}" = "$size" ] || { echo "$name: the capture is ${w}x${h}"; status=1; continue; }
  sd=$(identify -format '%[fx:standard_deviation]' "$shot")
  awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || { echo "$name: the capture is blank"; status=1; }
  # Where the game drew the level's picture: below the top bar (240 units), above the controls at
  # the bottom (the palette, Done and the hint: 520 units) and the banner.
  set -- $(sed -n 's/.*"pictureBox":\[\([-0-9]*\),\([-0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p' "${shot%.png}.json")
  banner=$(sed -n 's/.*"bannerAd":\[[0-9]*,[0-9]*,[0-9]*,\([0-9]*\)\].*/\1/p' "${shot%.png}.json")
  if [ $# -eq 4 ]; then
    top=$(($2)); bottom=$(($2 + $4)); floor=$((h - h * 520 / 1920 - ${banner:-0}))
    [ $top -ge $((h * 240 / 1920 - 2)) ] || { echo "$name: the picture starts at $top, under the top bar"; status=1; }
    [ $bottom -le $((floor + 2)) ] || { echo "$name: the picture ends at $bottom, over the controls from $floor"; status=1; }
    [ "$1" -ge -2 ] && [ $(($1 + $3)) -le $((w + 2)) ] || { echo "$name: the picture runs off the sides"; status=1; }
  else
    echo "$name: no picture reported"; status=1
  fi
  echo "$name: ${w}x${h}, picture at $*"
done
if [ -n "${TP_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$TP_SCREENSHOT_DIR"
  for shot in "$work"/*.png; do
    name=$(basename "$shot" .png)
    case "$name" in 4-*) out="window-size-${name#*-}-after-resize" ;; *) out="window-size-${name#*-}" ;; esac
    cp "$shot" "$TP_SCREENSHOT_DIR/$out.png"
  done
fi
[ $status -eq 0 ] && echo "window sizes test passed"
exit $status
