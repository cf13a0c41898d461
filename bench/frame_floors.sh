#!/usr/bin/env bash
# Each shipped scene's window frame in units of the machine's floor (a clear and a present at
# 1280x720, timed in the same run), on Mesa's software renderer with two threads.
# Usage: bench/frame_floors.sh [build-dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for r in $(seq "$rounds"); do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/render_bench" \
    --benchmark_filter='^(Floor|Frames/|DrivingFrames)' \
    --benchmark_format=json >"$out/$r.json" 2>/dev/null
done
python3 - "$out" <<'PY'
import json, os, statistics, sys
runs = [json.load(open(os.path.join(sys.argv[1], f))) for f in sorted(os.listdir(sys.argv[1]))]
floors, scenes = [], {}
for run in runs:
    times = {b["name"].split("/min_time")[0]: b["real_time"] for b in run["benchmarks"]}
    floor = times.pop("Floor")
    floors.append(floor)
    for name, t in times.items():
        scenes.setdefault(name, []).append(t / floor)
print(f"floor: {statistics.median(floors):.2f} ms (median of {len(floors)} rounds)")
for name, ratios in scenes.items():
    print(f"{name:24s} {statistics.median(ratios):5.2f} floors  (rounds: {', '.join(f'{x:.2f}' for x in ratios)})")
PY
