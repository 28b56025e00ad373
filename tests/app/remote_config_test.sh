#!/usr/bin/env bash
# The program with remote configuration from a file: the first launch fetches the settings and
# the A/B variant (both show in the firebase service log, the settings also as the value read
# under the Firebase tag), a second launch fetches the settings only, and a launch after --reset
# is given the same variant again, because the installation id outlives the store.
set -u
program="$1"; document="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
  "$program" --headless --levels 1 --data-dir "$work/data" --remote-config "file:$document" "$@" >"$work/out.log" 2>&1 \
    || { cat "$work/out.log"; fail "the program failed"; }
}
log() { cat "$work/data/services/$1.jsonl"; }
fetches() { log firebase | grep -c '"op":"remoteConfig.fetch",' ; }
variant() { log firebase | grep '"op":"remoteConfig.fetched"' | sed -n 's/.*"Variant":"\([^"]*\)".*/\1/p' | head -n1; }

run --reset
[ "$(fetches)" = 2 ] || fail "the first launch made $(fetches) fetches, not 2 (settings and variant)"
first=$(variant)
[ -n "$first" ] || fail "no variant in the fetched values"
log android.logger | grep -q "1st RemoteValue of key 'AdsSettings' is '.*NextInterstitialDelay.*20" \
  || fail "the fetched ad settings were not read"
[ -s "$work/data/installation-id" ] || fail "no installation id beside the store"

run
[ "$(fetches)" = 1 ] || fail "the second launch made $(fetches) fetches, not 1 (the variant is stored)"

run --reset
[ "$(fetches)" = 2 ] || fail "after --reset the variant was not fetched again"
[ "$(variant)" = "$first" ] || fail "after --reset the device moved from variant $first to $(variant)"
echo "ok: variant $first kept"
