#!/usr/bin/env bash
# The first drawn menu frame after start, for one or more builds, run alternately under one X
# server so that they share its load:  bench/startup_figures.sh [RUNS] BINARY...
# (run it inside xvfb-run, or on a desktop). Prints each binary's median, least and most.
set -euo pipefail
runs=10
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
[ $# -gt 0 ] || set -- build/pradera
declare -A times
for ((i = 0; i < runs; ++i)); do
  for bin in "$@"; do
    ms=$(SDL_AUDIODRIVER=dummy PRADERA_NO_VSYNC=1 "$bin" --mute --frames 2 2>&1 |
         sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1/p')
    times[$bin]="${times[$bin]:-} $ms"
  done
done
for bin in "$@"; do
  echo "${times[$bin]}" | tr ' ' '\n' | sed '/^$/d' | sort -n |
    awk -v b="$bin" '{a[NR]=$1} END {printf "%s: first menu frame median %d ms (least %d, most %d, %d runs)\n", b, a[int((NR+1)/2)], a[1], a[NR], NR}'
done
