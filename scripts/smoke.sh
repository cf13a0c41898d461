#!/usr/bin/env bash
# A whole menu flow, headless: the Christmas switch, then the driving game through the loading
# scene; then every other scene on its own. Fails unless each opens and nothing is reported.
set -euo pipefail
bin=${1:-build/pradera}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/smoke.script" <<'SCRIPT'
# Christmas on, then the driving game through the loading scene
at 0.2 press Gorros
at 0.5 press Tractor
SCRIPT
"$bin" --headless --frames 240 --script "$tmp/smoke.script" --trace "$tmp/trace.jsonl"
for scene in menu cargar driving; do
  grep -q "\"ev\":\"scene\".*\"name\":\"$scene\"" "$tmp/trace.jsonl" || { echo "smoke: scene $scene never opened" >&2; exit 1; }
done
if grep -q '"ev":"\(missing\|error\)"' "$tmp/trace.jsonl"; then
  echo "smoke: the engine reported problems:" >&2
  grep '"ev":"\(missing\|error\)"' "$tmp/trace.jsonl" >&2
  exit 1
fi
for scene in animals football GameOver cargar; do
  "$bin" --headless --frames 120 --scene "$scene" --trace "$tmp/$scene.jsonl"
  if grep -q '"ev":"\(missing\|error\)"' "$tmp/$scene.jsonl"; then
    echo "smoke: problems in $scene:" >&2; grep '"ev":"\(missing\|error\)"' "$tmp/$scene.jsonl" >&2; exit 1
  fi
done
echo "smoke: ok"
