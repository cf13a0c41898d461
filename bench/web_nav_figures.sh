#!/usr/bin/env bash
# The page's navmesh build timed in WebAssembly under node: five builds of the driving field,
# each tile's time, with the Recast/Detour that scripts/web.sh built (run that first).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${PRADERA_WEB_PREFIX:-${PRADERA_WEB_CACHE:-$HOME/.cache/pradera-web}/prefix}"
[ -f "$prefix/lib/libRecast.a" ] || { echo "web_nav_figures: no Recast/Detour in $prefix: run scripts/web.sh" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -DGLM_FORCE_XYZW_ONLY \
  -Isrc -isystem "$prefix/include" -isystem "$prefix/include/host" -isystem web/compat \
  bench/nav_tiles_wasm.cpp src/engine/nav/navmesh_build.cpp src/engine/nav/nav_input.cpp \
  "$prefix/lib/libDetour.a" "$prefix/lib/libRecast.a" -o "$out/nav.js" 2> >(grep -v -e warning -e '^$' >&2 || true)
node --no-experimental-fetch "$out/nav.js"  # this emscripten's loader would fetch() a file path
