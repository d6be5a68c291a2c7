#!/usr/bin/env bash
# Plants one wrong include per rule in a scratch tree and checks that
# scripts/check-layers names each one by file and line, and passes the good ones;
# the engine's modules are judged by the real table of ARCHITECTURE.md.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-layers"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{engine/render,engine/base,engine/sound3d,services,game/level,content}
cp "$repo/ARCHITECTURE.md" "$tree/"
# render may reach core and the neutral 2-D list, base through them; never the UI.
printf '#include "engine/core/Ref.h"\n#include "engine/draw2d/DrawList2D.h"\n#include "engine/base/Rect.h"\n' >"$tree/engine/render/Reach.cpp"
printf '#include "engine/ui/Canvas.h"\n' >"$tree/engine/render/Back.cpp"
printf '#include "engine/math/Math.h"\n#include "engine/core/Ref.h"\n' >"$tree/engine/base/Down.h"
printf '#include "engine/core/Ref.h"\n' >"$tree/engine/sound3d/New.cpp"
printf 'void F() {\n    std::thread([] {}).detach();\n}\n' >"$tree/services/Loose.cpp"
mkdir -p "$tree/engine/threads"
printf 'std::jthread helper;\n' >"$tree/engine/threads/Pool.cpp"
printf '#include <SDL.h>\n#include "engine/core/Ref.h"\n' >"$tree/engine/render/Fine.cpp"
printf '// up\n\n#include "game/level/LevelManager.h"\n' >"$tree/engine/render/Up.cpp"
printf '#include "content/Scenes.h"\n' >"$tree/services/Up.h"
printf '#include "services/ads/X.h"\n  #  include <btBulletDynamicsCommon.h>\n' >"$tree/game/level/Lib.cpp"
printf '#include "app/GameApp.h"\n#include <epoxy/gl.h>\n#include "game/x.h"\n' >"$tree/content/Two.cpp"
printf '#include <curl/curl.h>\n' >"$tree/services/Net.cpp"

out=$("$check" "$tree" 2>&1)
status=$?
fail() { echo "layers_plant: $1"; echo "$out"; exit 1; }
[[ $status -eq 1 ]] || fail "expected status 1, got $status"
for want in engine/render/Up.cpp:3: services/Up.h:1: game/level/Lib.cpp:2: content/Two.cpp:1: \
            content/Two.cpp:2: services/Net.cpp:1: engine/base/Down.h:2: engine/render/Back.cpp:1: \
            services/Loose.cpp:2: 'engine/sound3d/: a module missing'; do
  grep -q "^$want" <<<"$out" || fail "not reported: $want"
done
[[ $(grep -c '^[a-z]*/.*:[0-9]*:' <<<"$out") -eq 9 ]] || fail "reported more than the nine plants"

# A table whose rows lean back on each other is itself reported.
sed -i -E 's/^(\| `engine\/math` \|.*\| )\(nothing\) \|$/\1`core` |/' "$tree/ARCHITECTURE.md"
out=$("$check" "$tree" 2>&1)
grep -q 'reaches itself through the table' <<<"$out" || fail "a circle in the table was not reported"
echo "layers_plant: all ten plants named"
