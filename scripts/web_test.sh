#!/usr/bin/env bash
# The browser test: the page that scripts/web.sh built, in headless Chromium on SwiftShader. It
# plays web/menu_parade.script, the free drive, the T-rex run and the bull chase, and compares the
# page's traces with the native headless traces of the same runs, checks a picture of the menu,
# and prints the first-frame time and the menu's frame rate. Needs the native build (default:
# build/pradera) for the reference traces.
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${PRADERA_WEB_CACHE:-$HOME/.cache/pradera-web}"
native="${1:-build/pradera}"
[ -x "$native" ] || { echo "web_test: no native game at $native (cmake --build --preset default)" >&2; exit 1; }
[ -f build-web/pradera.html ] || { echo "web_test: no page in build-web/ (scripts/web.sh)" >&2; exit 1; }
need=()
command -v chromium >/dev/null 2>&1 || need+=(chromium)
command -v npm >/dev/null 2>&1 || need+=(npm)  # Debian's nodejs comes without it
if [ ${#need[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "web_test: needs root once, to install ${need[*]}" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
node_dir="$cache/node"
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$node_dir"
  npm install --prefix "$node_dir" --no-audit --no-fund --silent playwright-core@1.66.1
fi
NODE_PATH="$node_dir/node_modules" node web/browser_test.mjs build-web "$native" web/menu_parade.script 480
