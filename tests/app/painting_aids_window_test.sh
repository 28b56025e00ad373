#!/usr/bin/env bash
# The painting helpers in a real window under a virtual display, driven by real input events
# (xdotool): a fresh player traces the first level's outlines, picks a colour and paints two
# strokes by dragging; "Undo" twice brings the region's texels and counts back exactly (the
# game's report gives both: a fingerprint of the texels and the counted texels); after a stall
# the unpainted patches pulse and "Find" glides the pen onto the largest; "Colour" opens the
# palette and a new colour with "Clear paint" leaves the region unpainted. Then at 540x960,
# 360x640 and 1280x720 the helpers must lie clear of the picture. Captures go to
# TP_SCREENSHOT_DIR when set (painting-aids-*.png). Skips (exit 77) without a virtual display.
set -u
program="$1"
work=$(mktemp -d)
export SDL_RENDER_VSYNC=0
trap 'rm -rf "$work"' EXIT
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null ||
  { echo "skip: xvfb-run, xdotool or imagemagick missing"; exit 77; }

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; work="$2"
report="$work/report.json"; shots="$work/shots"; mkdir -p "$shots"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null | tr -d '"'; }
point() { sed -n "s/.*\"$1\":\[\([0-9-]*\),\([0-9-]*\)\].*/\1 \2/p" "$report" 2>/dev/null; }
button() { sed -n "s/.*\"buttons\":{.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
frame() { local f; f=$(field frame); echo "${f:-0}"; }
fail() { echo "FAIL: $*; the game reports: $(cat "$report")"; kill -TERM $pid 2>/dev/null; exit 1; }
settle() {  # until the game has run $1 more frames (a report comes every 30), two minutes at most
  local until=$(($(frame) + $1)) deadline=$((SECONDS + 120))
  while [ "$(frame)" -lt $until ]; do
    [ $SECONDS -lt $deadline ] || fail "the game stopped reporting"
    sleep 0.1
  done
}
wait_for() {  # until COMMAND holds, SECONDS at most
  local deadline=$((SECONDS + $2))
  until eval "$1"; do [ $SECONDS -lt $deadline ] || fail "gave up waiting for: $1"; sleep 0.2; done
}
press() {  # a real click at the centre of a button the report lists
  local b; b=$(button "$1"); [ -n "$b" ] || fail "no '$1' button to press"
  set -- $b; xdotool mousemove --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
capture() { import -window "$win" "$shots/$1.png"; cp "$report" "$shots/$1.json"; }
# Squared distance in pixels from the pen to the point "x y".
pen_distance() {
  local p; p=$(point penAt); [ -n "$p" ] || { echo 999999; return; }
  set -- $p $1 $2; echo $(( ($1 - $3) * ($1 - $3) + ($2 - $4) * ($2 - $4) ))
}
# A straight drag of STEPS moves of (DX, DY) pixels from (X, Y).
drag() {
  local x=$1 y=$2 i
  xdotool mousemove --window "$win" $x $y mousedown 1; settle 6
  for i in $(seq "$5"); do x=$((x + $3)); y=$((y + $4)); xdotool mousemove --window "$win" $x $y; settle 4; done
  xdotool mouseup 1; settle 150
}
# A stroke: press on the play field, drag along a small loop, let go, and let the bloom end.
stroke() {
  local x=$1 y=$2 r=$3
  xdotool mousemove --window "$win" $x $y mousedown 1
  settle 6
  for step in 0 1 2 3 4 5 6 7 8 9 10 11; do
    case $step in
      0|1|2) x=$((x + r)) ;; 3|4|5) y=$((y + r)) ;; 6|7|8) x=$((x - r)) ;; *) y=$((y - r)) ;;
    esac
    xdotool mousemove --window "$win" $x $y; settle 4
  done
  xdotool mouseup 1
  settle 150
}

"$program" --window --no-network-check --reset --data-dir "$work/data" --exit-after 1800 --report "$report" \
  >"$work/game.log" 2>&1 &
pid=$!
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  win=$(xdotool search --onlyvisible --name "Trace & Paint" 2>/dev/null | tail -n1)
  [ -n "$win" ] && xdotool getwindowgeometry "$win" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window appeared"; kill $pid; exit 1; }
xdotool windowsize "$win" 540 960; xdotool windowmove "$win" 0 0
wait_for '[ -n "$(field outlines)" ]' 120 && settle 240
cx=270; cy=480
# Trace every outline by holding the button on the play field.
deadline=$((SECONDS + 400))
until [ -n "$(field outlinesTraced)" ] && [ "$(field outlinesTraced)" -ge "$(field outlines)" ]; do
  [ $SECONDS -lt $deadline ] || fail "the outlines were not traced"
  xdotool mousemove --window "$win" $cx $cy mousedown 1; settle 480; xdotool mouseup 1; settle 180
done
wait_for '[ "$(field palette)" = "true" ]' 60 && settle 60
set -- $(sed -n 's/.*"paletteButton":\[\([0-9]*\),\([0-9]*\)\].*/\1 \2/p' "$report")
xdotool mousemove --window "$win" "$1" "$2" click 1
wait_for '[ "$(field painting)" = "true" ] && [ -n "$(field regionTexels)" ]' 60
# The glide onto the region ends before the first stroke.
settle 240
s0_texels=$(field regionTexels); s0_painted=$(field regionPainted)
[ -z "$(button UndoButton)" ] || fail "Undo shows before anything was painted"
stroke $cx $((cy - 40)) 14
s1_texels=$(field regionTexels); s1_painted=$(field regionPainted)
[ "$s1_painted" -gt "$s0_painted" ] || fail "the first stroke painted nothing"
stroke $((cx - 40)) $((cy + 20)) 12
s2_texels=$(field regionTexels); s2_painted=$(field regionPainted)
[ "$s2_texels" != "$s1_texels" ] || fail "the second stroke changed nothing"
capture painting-aids-strokes
[ "$(field undoable)" = 2 ] || fail "two strokes, $(field undoable) to undo"
press UndoButton
wait_for '[ "$(field undoable)" = 1 ]' 30; settle 30
[ "$(field regionTexels)" = "$s1_texels" ] || fail "the first undo did not bring the texels back ($(field regionTexels), not $s1_texels)"
[ "$(field regionPainted)" = "$s1_painted" ] || fail "the first undo left $(field regionPainted) texels counted, not $s1_painted"
capture painting-aids-undo
press UndoButton
wait_for '[ "$(field undoable)" = 0 ]' 30; settle 30
[ "$(field regionTexels)" = "$s0_texels" ] || fail "the second undo did not bring the texels back"
[ "$(field regionPainted)" = "$s0_painted" ] || fail "the second undo left $(field regionPainted) counted, not $s0_painted"
[ -z "$(button UndoButton)" ] || fail "Undo still shows with nothing to take back"
echo "undo: texels $s0_texels -> $s1_texels -> $s2_texels -> $s1_texels -> $s0_texels, counted $s0_painted -> $s1_painted -> $s2_painted -> $s1_painted -> $s0_painted"
# A stroke that takes the pen off to one side, then nothing: after three seconds without
# progress the patches pulse and Find shows.
drag $cx $cy 12 0 10
[ "$(field hinting)" = false ] || fail "the hint showed while the player was painting"
wait_for '[ "$(field hinting)" = true ] && [ -n "$(button FindButton)" ]' 60
settle 20
capture painting-aids-stall
seed=$(point largestPatchAt)
[ "$(pen_distance $seed)" -ge 900 ] || fail "the pen is already at the largest patch ($seed): nothing for Find to show"
press FindButton
# The pen glides onto the largest patch's seed (a few pixels of rounding).
wait_for '[ "$(pen_distance $seed)" -le 16 ]' 30
settle 30
capture painting-aids-find
echo "find: pen at $(point penAt), largest patch at $seed ($(field largestPatchTexels) texels of $(field patches) patches)"
# Painting there is progress: the hint goes at once.
xdotool mousemove --window "$win" $cx $cy mousedown 1; settle 6
xdotool mousemove --window "$win" $((cx + 10)) $cy; settle 10; xdotool mouseup 1
wait_for '[ "$(field hinting)" = false ]' 30
# The colour of the region: the palette again, another colour, and the question.
press ColourButton
wait_for '[ "$(field palette)" = true ]' 30; settle 30
capture painting-aids-palette
press "Color 1"
wait_for '[ -n "$(button ClearPaintButton)" ]' 30; settle 10
capture painting-aids-keep-or-clear
press ClearPaintButton
wait_for '[ -z "$(button ClearPaintButton)" ]' 30; settle 30
[ "$(field regionPainted)" = 0 ] || fail "Clear paint left $(field regionPainted) texels of the new colour"
[ "$(field undoable)" = 0 ] || fail "a cleared region still has strokes to take back"
# The helpers at every window shape: a stroke first, so Undo and Colour show.
stroke $cx $cy 14
n=0
for size in 540x960 360x640 1280x720; do
  n=$((n + 1))
  xdotool windowsize "$win" "${size%x*}" "${size#*x}"; xdotool windowmove "$win" 0 0
  settle 300
  capture "painting-aids-$size"
done
kill -TERM $pid 2>/dev/null
wait $pid
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1400x1400x24" "$work/drive.sh" "$program" "$work" || { tail -30 "$work/game.log"; exit 1; }

# Each helper shown lies clear of the picture and of the other controls.
status=0
for size in 540x960 360x640 1280x720; do
  json="$work/shots/painting-aids-$size.json"
  read -r px py pw ph < <(sed -n 's/.*"pictureBox":\[\([0-9-]*\),\([0-9-]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p' "$json")
  [ -n "${ph:-}" ] || { echo "$size: no picture box"; status=1; continue; }
  for b in UndoButton ColourButton; do
    box=$(sed -n "s/.*\"buttons\":{.*\"$b\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$json")
    [ -n "$box" ] || { echo "$size: $b does not show"; status=1; continue; }
    set -- $box
    if [ $(($1 + $3)) -gt "$px" ] && [ "$1" -lt $((px + pw)) ] && [ $(($2 + $4)) -gt "$py" ] && [ "$2" -lt $((py + ph)) ]; then
      echo "$size: $b ($box) lies on the picture ($px $py $pw $ph)"; status=1
    fi
  done
done
if [ -n "${TP_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$TP_SCREENSHOT_DIR"; cp "$work"/shots/painting-aids-*.png "$TP_SCREENSHOT_DIR"/
fi
[ $status = 0 ] && echo "painting aids passed"
exit $status
