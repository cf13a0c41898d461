#!/usr/bin/env bash
# Instructions of Mesa's two rasteriser threads per window frame, under callgrind: unlike wall
# times on a shared machine they repeat exactly, so they judge changes to the renderer.
# Usage: bench/frame_instructions.sh [build-dir] [scene...]   (default: menu driving football)
# "driving" presses play at 1.5 s and holds forward and left.
set -euo pipefail
build=$(realpath "${1:-build}")
shift || true
[ -x "$build/pradera" ] || { echo "frame_instructions.sh: no pradera binary in '$build'" >&2; exit 2; }
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(menu driving football)
frames=70
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf 'at 1.5 press BotonPlay1\nat 1.6 down forward\nat 1.6 down left\n' >"$out/drive.txt"
for s in "${scenes[@]}"; do
  extra=()
  [ "$s" = driving ] && extra=(--script "$out/drive.txt")
  mkdir -p "$out/$s"
  (cd "$out/$s"
   if xvfb-run -a -s "-screen 0 1280x720x24" valgrind --tool=callgrind --separate-threads=yes \
     "$build/pradera" --mute --windowed --ads none --dt 0.05 --frames $frames --scene "$s" "${extra[@]}" >log 2>&1
   then echo 0 >rc; else echo 1 >rc; fi) &
done
wait
status=0
for s in "${scenes[@]}"; do
  if [ "$(cat "$out/$s/rc" 2>/dev/null)" != 0 ]; then
    echo "frame_instructions.sh: the run of scene '$s' failed:" >&2
    grep -v '^==' "$out/$s/log" | tail -3 >&2
    status=1
    continue
  fi
  # The rasteriser threads are the two busiest after the main thread (the files ending in -01).
  for f in "$out/$s"/callgrind.out.*-*; do
    case $f in *-01) continue ;; esac
    awk '/^(summary|totals):/ {print $2; exit}' "$f"
  done | sort -n | tail -2 | awk -v s="$s" -v n=$frames '{t += $1} END {printf "%-10s %14.0f instructions a frame\n", s, t / n}'
done
exit $status
