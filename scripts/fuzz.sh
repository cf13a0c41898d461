#!/usr/bin/env bash
# Fuzzes the scene loader and every content reader with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), seeded with the shipped content and the regression corpus.
#   scripts/fuzz.sh [SECONDS]      default 60; any crash, sanitizer report, hang or memory
#                                  blow-up fails, and the input is kept in build-asan/findings/
# A finding worth keeping goes into tests/fuzz/corpus/ (first line: its kind), where ctest
# replays it in every build. The fuzzer is built in the sanitizer tree (build-asan/), beside the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/corpus" build-asan/findings
# Each content file becomes a seed: its kind on the first line, then the file.
for pair in scenes:scene templates:template sounds:sound textures:texture icons:icon animations:animation \
            materials:material ads:ad; do
  folder=${pair%%:*} kind=${pair##*:}
  find "content/$folder" -name '*.json' | while read -r f; do
    { echo "$kind"; cat "$f"; } >"$work/seeds/$kind-$(echo "$f" | tr '/' '_')"
  done
done
printf 'script\nat 0.5 press Tractor\nat 1 key back\nat 1.5 down left\nat 2 up left\n' >"$work/seeds/script-flow"
cd build-asan/findings
# -timeout: one input may take at most 10 s (a stall is a finding); -rss_limit_mb: memory.
../pradera_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  "$work/corpus" "$work/seeds" ../../tests/fuzz/corpus
