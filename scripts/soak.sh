#!/usr/bin/env bash
# Soak: seeded random play of every scene, headless (see tests/soak/soak.py).
#   scripts/soak.sh [BINARY] [HOURS]   default build/pradera, 10 hours of game time per scene
#                                      and platform. CI runs a short one on the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/pradera}
hours=${2:-10}
# A small quarantine keeps the sanitizer's own memory flat, so growth is the game's.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export SDL_AUDIODRIVER=dummy
exec python3 tests/soak/soak.py "$bin" --hours "$hours"
