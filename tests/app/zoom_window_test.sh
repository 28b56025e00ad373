#!/usr/bin/env bash
# Zoom and pan in the real window under a virtual display, with real input events (xdotool): a
# page whose first region is its smallest is traced by hand; over that region the mouse wheel
# zooms in until the zoom stops at its limit (the region then fills about a third of the view,
# and the point under the pointer stays under it); a drag paints in the region at that zoom;
# "Fit" goes back to the camera's framing. Captures at 540x960 and 1280x720 are checked for
# their size and, with TP_SCREENSHOT_DIR set, copied there (window-zoom-*.png).
# Usage: zoom_window_test.sh <tracepaint> <tracepaint-import> <pages folder>
# Skips (exit 77) when no virtual display can be started.
set -u
program="$1" importer="$2" pages="$3"
work=$(mktemp -d)
# A virtual display has no vertical blank to wait for; the game paces its own frames.
export SDL_RENDER_VSYNC=0
trap 'rm -rf "$work"' EXIT
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null ||
  { echo "skip: xvfb-run, xdotool or imagemagick missing"; exit 77; }
"$importer" --ready --out "$work/game" "$pages" >"$work/import.log" 2>&1 || { cat "$work/import.log"; exit 1; }

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; work="$2"
report="$work/report.json"
fail() { echo "FAIL: $*"; cp "$report" "$work/failed-report.json" 2>/dev/null; kill -TERM "$pid" 2>/dev/null; exit 1; }
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
box() { sed -n "s/.*\"$1\":\[\([-0-9]*\),\([-0-9]*\),\([-0-9]*\),\([-0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
button() { sed -n "s/.*\"buttons\":{.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
frame() { local f; f=$(field frame); echo "${f:-0}"; }
# Until the game has drawn FRAMES more frames than at its last report, two minutes at most.
settle() {
  local until=$(($(frame) + $1)) deadline=$((SECONDS + 120))
  while [ "$(frame)" -lt $until ]; do
    [ $SECONDS -lt $deadline ] || fail "the game stopped reporting (frame $(frame), waiting for $until)"
    sleep 0.1
  done
}
# Until COMMAND succeeds, SECONDS at most.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do [ $SECONDS -lt $deadline ] || return 1; sleep 0.2; done
}
# Arithmetic comparison through awk of two expressions of reported numbers: cmp A OP B.
cmp() { awk "BEGIN { exit !(($1) $2 ($3)) }" </dev/null; }
capture() { import -window "$win" "$work/$1.png"; cp "$report" "$work/$1.json"; }

"$program" --window --no-network-check --reset --ads instant --content "$work/game" --data-dir "$work/data" \
  --exit-after 900 --report "$report" >"$work/game.log" 2>&1 &
pid=$!
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  win=$(xdotool search --onlyvisible --name "Trace & Paint" 2>/dev/null | tail -n1)
  [ -n "$win" ] && xdotool getwindowgeometry "$win" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window appeared"; kill $pid; exit 1; }
xdotool windowsize "$win" 540 960; xdotool windowmove "$win" 0 0
wait_for '[ -n "$(field outlines)" ]' 120 || fail "no level reported"
settle 240

# Trace by hand: hold the button on the play field, lift, and again, until every line is traced.
all_traced() { local t n; t=$(field outlinesTraced); n=$(field outlines); [ -n "$t" ] && [ -n "$n" ] && [ "$t" -ge "$n" ]; }
deadline=$((SECONDS + 300))
while ! all_traced; do
  [ $SECONDS -lt $deadline ] || fail "the lines were not traced"
  xdotool mousemove --window "$win" 270 600 mousedown 1
  settle 480
  xdotool mouseup 1
  settle 180
done
# A single-colour region is picked by itself: painting begins on the first (and smallest) region.
wait_for '[ "$(field painting)" = true ] && [ "$(field region)" = 0 ] && [ -n "$(box regionBox)" ]' 120 ||
  fail "painting did not begin on the first region"
wait_for 'cmp "$(field maxZoom)" ">" 1.5' 60 || fail "no zoom allowed over the smallest region (max $(field maxZoom))"
settle 120
capture 1-framing
read -r rx ry rw rh < <(box regionBox)
before=$((rh > rw ? rh : rw))
# The wheel over the region: a point a little off its centre, so the fixed point is seen to hold.
px=$((rx + rw / 2 + rw / 5)); py=$((ry + rh / 2 + rh / 5))
xdotool mousemove --window "$win" $px $py
max=$(field maxZoom)
clicks=0
while ! cmp "$(field zoom)" ">=" "$max - 0.001"; do
  [ $clicks -lt 60 ] || fail "the wheel did not reach the closest zoom ($(field zoom) of $max)"
  xdotool click 4
  clicks=$((clicks + 1))
  settle 8
done
xdotool click 4 click 4  # beyond the limit: the zoom stays where it is
settle 60
cmp "$(field zoom)" "<=" "$max + 0.001" || fail "the zoom went past its limit: $(field zoom) of $max"
[ -n "$(button FitButton)" ] || fail "no Fit control while zoomed"
read -r zx zy zw zh < <(box regionBox)
largest=$((zh > zw ? zh : zw))
# Zoomed to its limit, the smallest region fills about a third of the view across or up.
cmp "$zh / 960" ">=" 0.28 || cmp "$zw / 540" ">=" 0.28 || fail "the region is only ${zw}x${zh} at the closest zoom"
[ "$largest" -gt $((before * 2)) ] || fail "the region grew from $before to only $largest pixels"
# The point under the pointer stayed under it: its place in the region is the same.
fx=$(awk -v p=$px -v x=$rx -v w=$rw 'BEGIN { print (p - x) / w }'); gx=$(awk -v p=$px -v x=$zx -v w=$zw 'BEGIN { print (p - x) / w }')
fy=$(awk -v p=$py -v y=$ry -v h=$rh 'BEGIN { print (p - y) / h }'); gy=$(awk -v p=$py -v y=$zy -v h=$zh 'BEGIN { print (p - y) / h }')
cmp "($fx - $gx)^2 + ($fy - $gy)^2" "<" 0.01 || fail "the point under the pointer moved: ($fx, $fy) of the region before, ($gx, $gy) after"
capture 2-zoomed-540x960

# Paint at this zoom: hold and sweep across the region, row by row, until the region is done.
cx=$((zx + zw / 2)); cy=$((zy + zh / 2))
reach=$((zw / 3)); step=$((zh / 10 > 4 ? zh / 10 : 4))
xdotool mousemove --window "$win" $cx $cy mousedown 1
settle 130  # the pen lowers
deadline=$((SECONDS + 240)); y=$cy; dir=1
until [ -n "$(button CompleteButton)" ]; do
  [ $SECONDS -lt $deadline ] || { xdotool mouseup 1; fail "the region was not painted at the zoom (progress $(field regionProgress))"; }
  for k in 1 2 3 4 5 6; do xdotool mousemove --window "$win" $((cx + dir * reach * k / 6)) $y; sleep 0.03; done
  for k in 5 4 3 2 1 0; do xdotool mousemove --window "$win" $((cx + dir * reach * k / 6)) $y; sleep 0.03; done
  dir=$((-dir)); y=$((y + step)); [ $y -gt $((zy + zh)) ] && y=$((zy + 5)); [ $y -lt 0 ] && y=5
done
xdotool mouseup 1
settle 60
cmp "$(field regionProgress)" ">=" 0.999 || fail "the bar did not fill: $(field regionProgress)"
capture 3-painted-540x960
xdotool windowsize "$win" 1280 720; xdotool windowmove "$win" 0 0
settle 240
capture 4-zoomed-1280x720

# Fit: back to the camera's framing, and the control goes.
set -- $(button FitButton)
[ $# -eq 4 ] || fail "no Fit control at 1280x720"
xdotool mousemove --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
wait_for 'cmp "$(field zoom)" "==" 1' 30 || fail "Fit left the zoom at $(field zoom)"
settle 60
[ -z "$(button FitButton)" ] || fail "the Fit control stayed after fitting"
capture 5-fit-1280x720
kill -TERM $pid 2>/dev/null
wait $pid
echo "zoomed to $max over the smallest region, painted it there, and fitted again"
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1400x1400x24" "$work/drive.sh" "$program" "$work" || { tail -20 "$work/game.log"; exit 1; }

status=0
for shot in "$work"/*.png; do
  name=$(basename "$shot" .png); size=${name##*-}
  case "$size" in *x*) ;; *) continue ;; esac
  read -r w h < <(identify -format '%w %h' "$shot")
  [ "${w}x${h}" = "$size" ] || { echo "$name: the capture is ${w}x${h}"; status=1; }
done
if [ -n "${TP_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$TP_SCREENSHOT_DIR"
  for shot in "$work"/[2-5]-*.png; do cp "$shot" "$TP_SCREENSHOT_DIR/window-zoom-$(basename "$shot" | cut -d- -f2-)"; done
fi
exit $status
