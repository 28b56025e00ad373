#!/usr/bin/env bash
# The service monitor in the real window under a virtual display, driven by real key presses
# and clicks (xdotool): F10 opens it while MAX's first interstitial is loading (the behaviour file
# makes that load take 4 s) and it shows the unit "loading", then "loaded"; its timeline holds the
# level start of the level being played; the debug geography GDPR and "Reset consent" bring the
# consent form up. The game writes what the panel shows, and where its switches are, to the
# report file four times a second; the driver follows it. With TP_SCREENSHOT_DIR set the window
# is captured there at each step. Skips (exit 77) without a virtual display.
set -u
program="$1"
behaviour="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skip: xvfb-run or xdotool missing"; exit 77; }
command -v import >/dev/null || { echo "skip: imagemagick missing"; exit 77; }

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
program="$1"; behaviour="$2"; work="$3"
report="$work/report.json"
shots="${TP_SCREENSHOT_DIR:-}"
"$program" --window --no-network-check --reset --data-dir "$work/data" --service-behaviour "$behaviour" \
  --exit-after 120 --report "$report" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  win=$(xdotool search --onlyvisible --name "Trace & Paint" 2>/dev/null | tail -n1)
  [ -n "$win" ] && xdotool getwindowgeometry "$win" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "${win:-}" ] || { echo "no window appeared"; kill "$pid"; exit 1; }
fail() { echo "$1; the game reports: $(cat "$report" 2>/dev/null)"; kill "$pid"; exit 1; }
unit_state() { sed -n "s|.*\"$1\":{\"state\":\"\([a-z]*\)\".*|\1|p" "$report" 2>/dev/null; }
control() { sed -n "s/.*\"controls\":{.*\"$1\":\[\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\].*/\1 \2 \3 \4/p" "$report" 2>/dev/null; }
# until COMMAND succeeds, for at most SECONDS (a loaded machine gets the whole time)
wait_for() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    eval "$1" && return 0
    sleep 0.25
  done
  return 1
}
click() {  # a real click at the centre of the control the report names
  local box; box=$(control "$1")
  [ -n "$box" ] || fail "the panel shows no '$1'"
  set -- $box
  xdotool mousemove --window "$win" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}
capture() { [ -n "$shots" ] && import -window "$win" "$shots/$1.png"; return 0; }

# The interstitial starts loading once MAX has started (about 2.5 s in) and fills 4 s later.
wait_for '[ -s "$report" ]' 60 || fail "no report"
xdotool key --window "$win" F10
wait_for 'grep -q "\"open\":true" "$report"' 30 || fail "F10 did not open the monitor"
wait_for '[ "$(unit_state max/interstitial)" = loading ]' 60 || fail "the interstitial was never seen loading"
capture monitor-loading
grep -qF 'gameanalytics progression {\"status\":\"Start\",\"progression01\":\"Level_1\"}' "$report" ||
  fail "the timeline does not show the level's start"
wait_for '[ "$(unit_state max/interstitial)" = loaded ]' 60 || fail "the interstitial was never seen loaded"
capture monitor-loaded

# A GDPR user again: the consent form comes up over the game.
click GDPR
wait_for 'grep -q "\"geography\":\"Gdpr\"" "$work/data/services/max.jsonl"' 30 || fail "the geography switch was not recorded"
click "reset consent"
wait_for 'grep -q "\"consentForm\":true" "$report"' 60 || fail "the consent form did not come up"
capture monitor-consent
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 540x960x24" "$work/drive.sh" "$program" "$behaviour" "$work"
