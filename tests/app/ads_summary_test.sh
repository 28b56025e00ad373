#!/usr/bin/env bash
# What the headless summary says about ads, under both ways of playing them: instant (every ad
# fills and closes at once) over a few levels, and sim (the real model: the bot closes each ad
# once it may) over a level and the gallery's murals, one of which opens through a rewarded
# video. Every level and mural completes; each run shows at least one interstitial (instant, over
# levels only: at most one per next step) and exactly one rewarded video per rewarded unlock the
# bot made.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The number under "key" in the summary line (the last line of the run's output).
count() { tail -n 1 "$work/out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }

run() {
  "$program" --headless --reset --data-dir "$work/data" --fixed-step 0.0166 "$@" >"$work/out" 2>"$work/err"
  rc=$?
  tail -n 1 "$work/out"
  [ $rc -eq 0 ] || fail "$* exited $rc: $(tail -n 5 "$work/err")"
  grep -q '"ads_shown":{' "$work/out" || fail "$*: the summary has no ads_shown"
}

run --levels 3 --ads instant
[ "$(count interstitial)" -ge 1 ] || fail "instant: no interstitial after three next steps"
[ "$(count interstitial)" -le 3 ] || fail "instant: more interstitials than next steps"
[ "$(count rewarded)" -eq 0 ] || fail "instant: a rewarded video without a rewarded unlock"
[ "$(count rewarded_unlocks)" -eq 0 ] || fail "instant: a rewarded unlock while playing levels only"
[ "$(count banner)" -ge 1 ] || fail "instant: no banner impression"

run --levels 1 --murals --ads sim
grep -q '"muralsCompleted":3' "$work/out" || fail "sim: not every mural was completed"
grep -q '"most_banners_on_screen":[01][,}]' "$work/out" || fail "sim: more than one banner on screen in a frame"
[ "$(count interstitial)" -ge 1 ] || fail "sim: no interstitial"
[ "$(count rewarded_unlocks)" -eq 1 ] || fail "sim: the mural that opens by ads was not unlocked once"
[ "$(count rewarded)" -eq "$(count rewarded_unlocks)" ] || fail "sim: rewarded videos differ from rewarded unlocks"
[ "$(grep -c '"op":"closed"\|"op":"hidden"' "$work/data/services/admob.jsonl" "$work/data/services/max.jsonl" |
     awk -F: '{ n += $2 } END { print n }')" -ge 1 ] || fail "sim: no full-screen ad was closed"
echo "ads summary test passed"
