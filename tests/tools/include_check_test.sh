#!/usr/bin/env bash
# The include check passes on the source tree and fails, naming the file, on a fixture tree that
# has one include against the allowed direction.
set -uo pipefail
check="$1"
root="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$("$check" "$root") || { echo "the source tree breaks its include rules:"; echo "$out"; exit 1; }

mkdir -p "$work/cmake" "$work/audio" "$work/core" "$work/platform/engine"
cp "$root/cmake/IncludeRules.txt" "$work/cmake/"
printf '#include "state/Constants.h"\n#include "engine/Log.h"\n' > "$work/audio/Fine.cpp"
printf '#include "audio/SoundManager.h"\n' > "$work/core/Fine.cpp"
"$check" "$work" >/dev/null || { echo "a tree with allowed includes only was refused"; exit 1; }

printf '#include <vector>\n\n#include "core/ServiceManager.h"\n' > "$work/audio/Wrong.cpp"
printf '#include "core/UIManager.h"\n' > "$work/platform/engine/Up.cpp"
out=$("$check" "$work") && { echo "wrong-way includes were accepted"; exit 1; }
grep -q 'audio/Wrong.cpp:3: audio/ may not include "core/ServiceManager.h"' <<<"$out" \
  || { echo "the audio -> core include was not named:"; echo "$out"; exit 1; }
grep -q 'platform/engine/Up.cpp:1: platform/ may not include "core/UIManager.h"' <<<"$out" \
  || { echo "the platform -> core include was not named:"; echo "$out"; exit 1; }
[ "$(wc -l <<<"$out")" -eq 2 ] || { echo "expected exactly two findings:"; echo "$out"; exit 1; }
echo "include check: ok"
