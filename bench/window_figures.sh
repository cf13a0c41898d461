#!/usr/bin/env bash
# Window-side figures at 1280x720 on Mesa's software renderer with two threads: frames per
# second of the shipped scenes, start-up time to the first drawn frame of the menu, and peak
# memory. Usage: bench/window_figures.sh [build-dir]
set -euo pipefail
build=${1:-build}
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
run() { xvfb-run -a -s "-screen 0 1280x720x24" "$@"; }
run "$build/bench/render_bench" --benchmark_filter='Frames|Gather'
for i in 1 2 3; do
  run "$build/pradera" --frames 60 --mute 2>&1 | grep 'run:'
done
