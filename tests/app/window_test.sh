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
# Short close and reward times for the full-screen ads, and a second behaviour without banners.
behaviour="$2"
no_banners="$3"
work=$(mktemp -d)
# A virtual display has no vertical blank to wait for: presenting with vsync there stalled the
# window's loop for minutes at a time on a loaded machine. The game paces its own frames.
export SDL_RENDER_VSYNC=0
trap 'rm -rf "$work"' EXIT

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skip: xvfb-run or xdotool missing"; exit 77; }
command -v import >/dev/null && command -v convert >/dev/null || { echo "skip: imagemagick missing"; exit 77; }

# ---- First run: tracing and a palette pick by hand ------------------------------------------
# What the drivers share: waiting up to 20 s for the game's window (sets $win; stops the program
# started as $pid when none appears), and reading the report ($report) and pressing what it lists.
# Full-screen ads come when they please (an app-open ad on a later launch, a paced interstitial):
# every wait closes one whose close control is up, as a person would, unless the step is about
# that ad.
cat > "$work/lib.sh" <<'DRIVE'
# Every wait is on a state the game reports, up to a deadline in seconds that is generous for a
# loaded machine; none counts ticks. Pauses before a capture count the game's own frames, so a
# slow machine waits longer in real time and the animations have still run their course.
find_window() {
  # Only a mapped window that still answers: SDL may make and drop a first window while it picks
  # its renderer, and the name alone would find that one.
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    win=$(xdotool search --onlyvisible --name "Trace & Paint" 2>/dev/null | tail -n1)
    [ -n "$win" ] && xdotool getwindowgeometry "$win" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "no window appeared"; kill "$pid"; exit 1
}
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
screen() { sed -n 's/.*"screen":"\([a-z]*\)".*/\1/p' "$report" 2>/dev/null; }
# The game's frame count at its last report (0 before the first).
frame() { local f; f=$(field frame); echo "${f:-0}"; }
# Until the game has run FRAMES more frames than it had reported now (a report comes every 30).
settle() {
  local until=$(($(frame) + $1)) deadline=$((SECONDS + 120))
  while [ "$(frame)" -lt $until ]; do
    [ $SECONDS -lt $deadline ] || { echo "the game stopped reporting (frame $(frame), waiting for $until)"; return 1; }
    sleep 0.1
  done
}
# x y w h of a box the report names, and of a button it lists as pressable.
box() { sed -n "s/.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
button() { sed -n "s/.*\"buttons\":{.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
click_box() {  # a real click at the centre of "x y w h"
  set -- $1
  xdotool mousemove --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
# The full-screen ad up ("network kind"), empty for none.
ad() { field fullScreenAd | tr -d '"'; }
pen_status() { sed -n 's/.*"penStatus":\[\([0-9,]*\)\].*/\1/p' "$report" 2>/dev/null | cut -d, -f$(($1 + 1)); }
dismiss_ad() {
  # The consent form sits above an ad and takes the presses first: the person accepts it.
  if [ "$(field consentForm)" = true ] && [ -n "$(box consentAcceptAll)" ]; then
    click_box "$(box consentAcceptAll)"; settle 60; return 0
  fi
  [ -n "$(ad)" ] && [ "$(field adClosable)" = "true" ] && [ -n "$(box adClose)" ] && { click_box "$(box adClose)"; settle 60; }
  return 0
}
# until COMMAND succeeds, SECONDS at most, closing ads and accepting a consent form that come
# meanwhile, as the person at the window would (not with a third argument "keep": the step is
# about the ad that is up).
wait_for() {
  local cmd="$1" deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    eval "$cmd" && return 0
    [ "${3:-}" = keep ] || dismiss_ad
    sleep 0.25
  done
  eval "$cmd" && return 0
  echo "gave up after $2 s waiting for: $cmd; the game reports: $(cat "$report")"
  return 1
}
# Until no full-screen ad is up (one that comes is closed once it can be, as a person would).
no_ad() { wait_for '[ -z "$(ad)" ]' "$1"; }
wait_screen() { wait_for '[ "$(screen)" = "'"$1"'" ]' "$2"; }
# Waits (SECONDS) for a full-screen ad of KIND and leaves it up.
wait_ad() { wait_for 'case "$(ad)" in *"'"$1"'") true ;; *) false ;; esac' "$2" keep; }
# Waits until the ad's close control is up, presses it and waits until the ad has gone.
close_ad() {
  wait_for '[ "$(field adClosable)" = "true" ]' "$1" keep || { echo "the close control never came"; return 1; }
  click_box "$(box adClose)"
  wait_for '[ -z "$(ad)" ]' 60 keep || { echo "the ad stayed after its close control was pressed"; return 1; }
}
# Presses a button with a real click; each pressed button changes the screen, brings an ad or
# takes itself away. A click that arrives while the bot's finger is on the play field makes it
# stand back without pressing, so when the game has run two seconds of frames since the click and
# still shows the button on the same screen, one more follows (never sooner: a second click on a
# screen that had already changed would press what the next one has there).
press() {
  local b from clicked; b=$(button "$1"); from=$(screen)
  [ -n "$b" ] || { echo "no '$1' button to press on the $from screen"; return 1; }
  local deadline=$((SECONDS + 90))
  click_box "$b"; clicked=$(frame)
  while [ $SECONDS -lt $deadline ]; do
    [ "$(screen)" != "$from" ] || [ -n "$(ad)" ] || [ -z "$(button "$1")" ] && return 0
    if [ "$(frame)" -ge $((clicked + 240)) ]; then
      b=$(button "$1"); [ -n "$b" ] && click_box "$b"; clicked=$(frame)
    fi
    sleep 0.25
  done
  echo "pressing '$1' changed nothing on the $from screen: $(cat "$report")"
  return 1
}
# Presses NAME until the TARGET screen shows, SECONDS at most, as a person would: once, and again
# only when five seconds of the window's frames have gone by with the button still there and no
# ad up (a press can be lost: the bot's finger on the play field, an ad that came first); ads and
# a consent form that come meanwhile are answered.
go_to() {
  local target="$1" name="$2" deadline=$((SECONDS + $3)) clicked=-100000 b
  while [ $SECONDS -lt $deadline ]; do
    [ "$(screen)" = "$target" ] && return 0
    if [ -n "$(ad)" ] || [ "$(field consentForm)" = true ]; then
      dismiss_ad
    elif [ "$(frame)" -ge $((clicked + 600)) ]; then
      b=$(button "$name")
      [ -n "$b" ] && { click_box "$b"; clicked=$(frame); }
    fi
    sleep 0.25
  done
  [ "$(screen)" = "$target" ] && return 0
  echo "gave up after $3 s pressing '$name' for the $target screen; the game reports: $(cat "$report")"
  return 1
}
capture() {  # the window as the person sees it, and the report at that moment, into $shots
  import -window "$win" "$shots/$1.png"
  cp "$report" "$shots/$1.json"
}
DRIVE
cat > "$work/trace.sh" <<'DRIVE'
#!/usr/bin/env bash
. "$(dirname "$0")/lib.sh"
set -u
program="$1"; work="$2"
report="$work/report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
"$program" --window --no-network-check --reset --data-dir "$work/data" --screenshots "$work/shots" --exit-after 900 \
  --report "$report" >"$work/out.log" 2>&1 &
pid=$!
find_window
eval "$(xdotool getwindowgeometry --shell "$win")"
cx=$((WIDTH / 2)); cy=$((HEIGHT / 2))
wait_for '[ -n "$(field outlines)" ]' 120 keep && settle 240
# Trace: hold the mouse button on the play field, lift, and again, until every outline is traced.
all_traced() { traced=$(field outlinesTraced); total=$(field outlines); [ -n "$traced" ] && [ -n "$total" ] && [ "$traced" -ge "$total" ]; }
deadline=$((SECONDS + 300))
while ! all_traced && [ $SECONDS -lt $deadline ]; do
  xdotool mousemove --window "$win" $cx $cy mousedown 1
  settle 480
  xdotool mouseup 1
  settle 180
done
# The palette opens a moment later; press its first colour.
wait_for '[ "$(field palette)" = "true" ]' 60 keep && settle 60
pos=$(sed -n 's/.*"paletteButton":\[\([0-9]*\),\([0-9]*\)\].*/\1 \2/p' "$report")
if [ -n "$pos" ]; then
  set -- $pos
  xdotool mousemove --window "$win" "$1" "$2" click 1
fi
wait_for '[ "$(field painting)" = "true" ]' 60 keep
settle 120
kill -TERM $pid 2>/dev/null
wait $pid
DRIVE
chmod +x "$work/trace.sh"

xvfb-run -a -s "-screen 0 720x1280x24" "$work/trace.sh" "$program" "$work" || { cat "$work/out.log"; exit 1; }

cat "$work/out.log"
# A machine without a sound device gets one line about it, not the sound library's own.
grep -q '^ALSA lib' "$work/out.log" && { echo "the sound library's own lines reached the terminal"; exit 1; }
[ "$(grep -ci 'audio' "$work/out.log")" -le 1 ] || { echo "more than one line about the audio device"; exit 1; }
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
# corner, where a bottom banner would take them first (as the SDK's view does on a phone), so
# this run has no banners. Four change nothing, the fifth shows "Logs Enabled" (a toast at the bottom centre, in
# the capture taken while it is up) and switches logging on, the sixth only counts.
cat > "$work/toast.sh" <<'DRIVE'
#!/usr/bin/env bash
. "$(dirname "$0")/lib.sh"
set -u
program="$1"; work="$2"; behaviour="$3"
report="$work/toast-report.json"
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$report" 2>/dev/null; }
"$program" --window --no-network-check --reset --data-dir "$work/toast-data" --screenshots "$work/toast-shots" \
  --exit-after 600 --service-behaviour "$behaviour" --report "$report" >"$work/toast-out.log" 2>&1 &
pid=$!
find_window
eval "$(xdotool getwindowgeometry --shell "$win")"
x=$((WIDTH - 8)); y=$((HEIGHT - 8))
settle 180
# Each click is let through a few frames of the game before the next, and the report read
# after the game has run on, so a slow machine sees the same steps.
click_corner() { xdotool mousemove --window "$win" $x $y click 1; settle 30; }
for _ in 1 2 3 4; do click_corner; done
settle 60
echo "after 4 clicks: toastsShown=$(field toastsShown) useLogs=$(field useLogs)" > "$work/toast-steps.txt"
click_corner
wait_for '[ "$(field toastsShown)" = 1 ] && [ "$(field useLogs)" = true ]' 60 keep
# The toast stays two seconds: it is captured as soon as the game reports it up.
mkdir -p "$work/toast-shots"; import -window "$win" "$work/toast-shots/toast.png"
echo "after 5 clicks: toastsShown=$(field toastsShown) useLogs=$(field useLogs) toast=$(field toast)" >> "$work/toast-steps.txt"
click_corner
settle 60
kill -TERM $pid 2>/dev/null
wait $pid
echo "after 6 clicks: toastsShown=$(field toastsShown) useLogs=$(field useLogs)" >> "$work/toast-steps.txt"
DRIVE
chmod +x "$work/toast.sh"
xvfb-run -a -s "-screen 0 720x1280x24" "$work/toast.sh" "$program" "$work" "$no_banners" || { cat "$work/toast-out.log"; exit 1; }
cat "$work/toast-steps.txt"
grep -qx 'after 4 clicks: toastsShown=0 useLogs=false' "$work/toast-steps.txt" || { echo "four clicks changed something"; exit 1; }
grep -qx 'after 5 clicks: toastsShown=1 useLogs=true toast="Logs Enabled"' "$work/toast-steps.txt" ||
  { echo "the fifth click did not show the toast and switch logs on"; exit 1; }
grep -qx 'after 6 clicks: toastsShown=1 useLogs=true' "$work/toast-steps.txt" || { echo "the sixth click did more"; exit 1; }
toastshot="$work/toast-shots/toast.png"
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
program="$1"; work="$2"; behaviour="$3"
report="$work/walk.json"
wait_traced() {  # until at least $1 outlines of the level are traced
  wait_for 'n=$(field outlinesTraced); [ -n "$n" ] && [ "$n" -ge '"$1"' ]' "$2"
}
shots="$work/walk"
mkdir -p "$work/walk"
"$program" --window --no-network-check --autoplay-colouring --data-dir "$work/walk-data" --exit-after 1500 \
  --service-behaviour "$behaviour" --report "$report" >"$work/walk.log" 2>&1 &
pid=$!
find_window
ok=0
{
  # The bot colours level 3 (about a minute in real time); the person takes over at its end.
  wait_traced 1 300 && settle 60 && capture tracing &&
  wait_screen complete 900 && settle 180 && capture complete && go_to penprogress NextButton 180 &&
  settle 180 && capture penprogress && go_to rating NextLevelButton 180 &&
  settle 120 && capture rating && press Close &&
  # The next step asks for an interstitial: it covers the game until its close control is pressed.
  wait_ad interstitial 120 && capture interstitial && close_ad 120 &&
  wait_screen play 120 && settle 240 && go_to gallery GalleryButton 180 &&
  settle 120 && no_ad 120 && capture gallery && go_to mural "MuralEntry 0" 180 &&
  settle 720 && no_ad 120 && settle 60 && capture mural && go_to gallery BackButton 180 &&
  go_to play MuralGalleryClose 180 && ok=1  # the gallery comes back with the levels
} || true
kill -TERM $pid 2>/dev/null
wait $pid
[ $ok -eq 1 ]
DRIVE
chmod +x "$work/walk.sh"

xvfb-run -a -s "-screen 0 720x1280x24" "$work/walk.sh" "$program" "$work" "$behaviour" || { cat "$work/walk.log"; exit 1; }

# ---- Third run: the ads a fresh player meets -------------------------------------------------
# MAX's consent form at its start, answered with a toggle and Save; the banner at the bottom during play; a pen opened by a rewarded video watched to its end, and
# one whose video is closed early (no pen); the no-internet popup (F9 to "none", then a scene
# change) hides the banner, and it comes back once Retry finds the network.
cat > "$work/ads.sh" <<'DRIVE'
#!/usr/bin/env bash
. "$(dirname "$0")/lib.sh"
set -u
program="$1"; work="$2"; behaviour="$3"
report="$work/ads.json"
shots="$work/ads"
mkdir -p "$shots"
"$program" --window --no-network-check --reset --data-dir "$work/ads-data" --exit-after 1500 \
  --service-behaviour "$behaviour" --report "$report" >"$work/ads.log" 2>&1 &
pid=$!
find_window
f9() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --clearmodifiers F9; settle 30; }
ok=0
{
  # MAX asks for consent before it starts: the first purpose on, then Save.
  wait_for '[ "$(field consentForm)" = true ]' 120 keep && settle 60 && click_box "$(box consentFirstToggle)" && settle 60 &&
  capture consent && click_box "$(box consentSave)" && wait_for '[ "$(field consentForm)" = false ]' 60 &&
  wait_for '[ -n "$(box bannerAd)" ] && [ "$(screen)" = play ]' 120 && settle 120 && capture banner &&
  go_to pens PenButton 180 &&
  # Watched to its end: the reward comes, then the close control.
  press "PenCard 1" && wait_ad rewarded 120 &&
  wait_for '[ "$(field adRewardEarned)" = true ] && [ "$(field adClosable)" = true ]' 120 keep && capture rewarded &&
  close_ad 30 && wait_for '[ "$(pen_status 1)" = 1 ]' 60 &&
  # Closed as soon as it may be: no reward, the pen stays locked.
  settle 180 && press "PenCard 4" && wait_ad rewarded 120 && close_ad 120 &&
  [ "$(field adRewardEarned)" != true ] && cp "$report" "$shots/closed-early.json" && settle 480 &&
  [ "$(pen_status 4)" = 0 ] && capture pen-kept-locked &&
  go_to play Close 180 &&
  # Offline, then a scene change (the gallery's mural): the popup comes up over everything.
  f9 && f9 && wait_for "grep -q 'network none' '$work/ads.log'" 60 keep &&
  go_to gallery GalleryButton 180 && press "MuralEntry 0" &&
  wait_for '[ -n "$(button InternetRetryButton)" ]' 120 && settle 120 && capture popup &&
  f9 && press InternetRetryButton && wait_for '[ -z "$(button InternetRetryButton)" ] && [ -n "$(box bannerAd)" ]' 120 &&
  settle 120 && capture popup-gone && ok=1
} || true
kill -TERM $pid 2>/dev/null
wait $pid
[ $ok -eq 1 ]
DRIVE
chmod +x "$work/ads.sh"
xvfb-run -a -s "-screen 0 720x1280x24" "$work/ads.sh" "$program" "$work" "$behaviour" || { cat "$work/ads.log"; exit 1; }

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
# Where the level's "Done" button sits (bottom centre, 360 of 1920 reference units up, 140 high),
# lifted by the banner's height while one shows at the bottom.
no_done() {
  local H W lift; read -r W H < <(identify -format '%w %h' "$work/walk/$1.png")
  lift=$(sed -n 's/.*"bannerAd":\[[0-9]*,[0-9]*,[0-9]*,\([0-9]*\)\].*/\1/p' "$work/walk/$1.json")
  local cy=$((H - H * 360 / 1920 - ${lift:-0})) half=$((H * 70 / 1920))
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
# The ads as drawn: the banner's own colour in its strip (left of its label), and not under a
# full-screen ad or the popup.
banner_colour() {  # shot x y: the banner strip's cream at that pixel
  local px; px=$(convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:)
  set -- $px
  awk -v r="$1" -v g="$2" -v b="$3" 'BEGIN { exit !(r > 230 && g > 222 && b > 180 && b < 215 && r - b > 30) }'
}
strip_point() {  # json: a point inside the reported banner strip, near its left end
  sed -n 's/.*"bannerAd":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p' "$1" |
    awk '{ print $1 + 12, $2 + int($4 / 2) }'
}
banner_shown() {  # capture directory, name
  local p; p=$(strip_point "$1/$2.json")
  [ -n "$p" ] || { echo "$2: no banner reported"; return 1; }
  set -- "$1" "$2" $p
  banner_colour "$1/$2.png" "$3" "$4" || { echo "$2: the banner strip is not drawn at $3,$4"; return 1; }
}
banner_hidden() {  # capture directory, name: no strip reported, and none drawn at the bottom
  local H; H=$(identify -format '%h' "$1/$2.png")
  grep -q '"bannerAd"' "$1/$2.json" && { echo "$2: a banner is reported on screen"; return 1; }
  banner_colour "$1/$2.png" 12 $((H - 12)) && { echo "$2: a banner strip is drawn at the bottom"; return 1; }
  return 0
}
banner_shown "$work/walk" tracing || status=1
# An interstitial does not take the banner away; its panel covers it, as the ad's activity does.
banner_colour "$work/walk/interstitial.png" 12 $(($(identify -format '%h' "$work/walk/interstitial.png") - 12)) &&
  { echo "interstitial: the banner shows through the full-screen ad"; status=1; }
grep -q '"fullScreenAd":"[a-z]* interstitial"' "$work/walk/interstitial.json" || { echo "interstitial: not reported"; status=1; }
grep -q '"op":"consentFlowCompleted","result":"custom","purposes":"10000000000"' "$work/ads-data/services/max.jsonl" ||
  { echo "consent: the form's answer (the first purpose only) did not reach MAX"; status=1; }
banner_shown "$work/ads" banner || status=1
grep -q '"fullScreenAd":"[a-z]* rewarded"' "$work/ads/rewarded.json" || { echo "rewarded: not reported"; status=1; }
banner_hidden "$work/ads" popup || status=1
banner_shown "$work/ads" popup-gone || status=1
for s in tracing complete penprogress rating gallery mural; do
  sd=$(identify -format '%[fx:standard_deviation]' "$work/walk/$s.png")
  awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || { echo "$s: the capture is blank"; status=1; }
done
if [ -n "${TP_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$TP_SCREENSHOT_DIR"
  for s in tracing complete penprogress interstitial rating gallery mural; do cp "$work/walk/$s.png" "$TP_SCREENSHOT_DIR/window-$s.png"; done
  for s in consent banner rewarded pen-kept-locked popup popup-gone; do cp "$work/ads/$s.png" "$TP_SCREENSHOT_DIR/window-ads-$s.png"; done
fi
[ $status -eq 0 ] || exit 1
echo "window test passed"
