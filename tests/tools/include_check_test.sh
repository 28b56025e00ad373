#!/usr/bin/env bash
# The include check passes on the source tree and fails, naming the file, on a fixture tree that
# has includes against the allowed direction, in every form the compiler resolves (plain,
# "../", "./", "x/../y", angle brackets, out of a platform subfolder), and on rules with a row
# that reaches up.
set -uo pipefail
check="$1"
root="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$("$check" "$root") || { echo "the source tree breaks its include rules:"; echo "$out"; exit 1; }

mkdir -p "$work/cmake" "$work/audio" "$work/core" "$work/progression" "$work/monetization" "$work/platform/engine"
cp "$root/cmake/IncludeRules.txt" "$work/cmake/"
touch "$work/core/UIManager.h" "$work/core/ServiceManager.h" "$work/progression/LevelManager.h" "$work/audio/SoundManager.h"
printf '#include "state/Constants.h"\n#include "engine/Log.h"\n#include <vector>\n' > "$work/audio/Fine.cpp"
printf '#include "audio/SoundManager.h"\n#include "../audio/SoundManager.h"\n#include "UIManager.h"\n' > "$work/core/Fine.cpp"
printf '#include "../core/UIManager.h"\n#include <core/UIManager.h>\n' > "$work/progression/Fine.cpp"
"$check" "$work" >/dev/null || { echo "a tree with allowed includes only was refused:"; "$check" "$work"; exit 1; }

printf '#include <vector>\n\n#include "core/ServiceManager.h"\n' > "$work/audio/Wrong.cpp"
printf '#include "core/UIManager.h"\n' > "$work/platform/engine/Up.cpp"
printf '#include "../../core/UIManager.h"\n' > "$work/platform/engine/UpRelative.cpp"
printf '#include "../progression/LevelManager.h"\n#include "./../progression/LevelManager.h"\n' > "$work/core/Back.cpp"
printf '#include "state/../core/UIManager.h"\n#include <core/UIManager.h>\n#include "../../outside.h"\n' \
  > "$work/monetization/Up.cpp"
out=$("$check" "$work") && { echo "wrong-way includes were accepted"; exit 1; }
expected=(
  'audio/Wrong.cpp:3: audio/ may not include "core/ServiceManager.h"'
  'platform/engine/Up.cpp:1: platform/ may not include "core/UIManager.h"'
  'platform/engine/UpRelative.cpp:1: platform/ may not include "../../core/UIManager.h" (that is core/UIManager.h)'
  'core/Back.cpp:1: core/ may not include "../progression/LevelManager.h" (that is progression/LevelManager.h)'
  'core/Back.cpp:2: core/ may not include "./../progression/LevelManager.h" (that is progression/LevelManager.h)'
  'monetization/Up.cpp:1: monetization/ may not include "state/../core/UIManager.h" (that is core/UIManager.h)'
  'monetization/Up.cpp:2: monetization/ may not include "core/UIManager.h"'
  'monetization/Up.cpp:3: monetization/ may not include "../../outside.h": it leaves the source tree'
)
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$out" || { echo "not named: $line"; echo "$out"; exit 1; }
done
[ "$(wc -l <<<"$out")" -eq "${#expected[@]}" ] || { echo "expected exactly ${#expected[@]} findings:"; echo "$out"; exit 1; }

# Rules whose rows let two folders reach each other are refused, whatever the sources do.
rm "$work"/audio/Wrong.cpp "$work"/platform/engine/Up*.cpp "$work"/core/Back.cpp "$work"/monetization/Up.cpp
sed -i -E 's/^(core[[:space:]]+.*)$/\1 progression/' "$work/cmake/IncludeRules.txt"
out=$("$check" "$work") && { echo "rules with a mutual row were accepted"; exit 1; }
grep -qF 'cmake/IncludeRules.txt: core may include progression, which is not on a row above it' <<<"$out" \
  || { echo "the upward row was not named:"; echo "$out"; exit 1; }
echo "include check: ok"
