#!/usr/bin/env bash
# Frames per second of two scenes drawn by our engine and by Debian's godot3-runner (its GLES2
# and GLES3 renderers) on the converted scene, taken in turns under one Xvfb at 1280x720, Mesa's
# software renderer on LP_NUM_THREADS=2, every run pinned to the same cores, vsync off:
# - the menu, converted node for node from its scene file (menu_to_godot.py);
# - the driving scene under a scripted drive (the play button, then forward and left held: a
#   turning drive), ours the game itself, Godot's a playback of what our renderer was given in
#   each frame of the same drive (scene_record, then record_to_godot.py).
#
# Each run is a whole process, timed from outside the same way for both engines. Start-up is
# not a frame: every engine runs SHORT frames and SHORT+FRAMES frames, and the figure is
# FRAMES over the difference of the two times, so loading and shader compilation drop out
# (SHORT is 30 frames for the menu, 120 for the drive: the timed frames are all driving).
# The processor time of a frame (every thread, the rasteriser's too) is taken the same way: on
# a shared machine it shows the work done, which the load shifts less than the frame rate.
#
# Usage: bench/godot/side_by_side.sh [ROUNDS] [FRAMES] [BUILD_DIR]
#   PRADERA_CORES (default 0-3) are the cores every run is pinned to.
set -euo pipefail
rounds=${1:-5}
frames=${2:-300}
build=${3:-build}
cores=${PRADERA_CORES:-0-3}
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "side_by_side: $*" >&2; exit 2; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || fail "ROUNDS must be a whole number above 0, not '$rounds'"
[[ $frames =~ ^[1-9][0-9]*$ ]] || fail "FRAMES must be a whole number above 0, not '$frames'"
[[ -x $build/pradera ]] || fail "no $build/pradera: build it first (cmake --preset default && cmake --build --preset default)"
[[ -x $build/bench/scene_record ]] || fail "no $build/bench/scene_record: build it first (cmake --build --preset default --target scene_record)"
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (apt-get install xvfb)"
command -v taskset >/dev/null || fail "taskset is missing (apt-get install util-linux)"
taskset -c "$cores" true 2>/dev/null || fail "cannot pin to cores '$cores' (set PRADERA_CORES)"

# godot3-runner is no dependency of the game: installed here only if it can be, else a clear stop.
if ! command -v godot3-runner >/dev/null; then
  if [[ $(id -u) == 0 ]] || sudo -n true 2>/dev/null; then
    echo "side_by_side: installing godot3-runner with apt-get" >&2
    sudo_=$([[ $(id -u) == 0 ]] || echo sudo)
    $sudo_ apt-get install -y godot3-runner >/dev/null || fail "apt-get could not install godot3-runner"
  else
    fail "godot3-runner is missing and cannot be installed here: apt-get install godot3-runner"
  fi
fi

# One X server for every run of both engines.
if [[ -z ${PRADERA_SIDE_BY_SIDE_X:-} ]]; then
  PRADERA_SIDE_BY_SIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A short=([menu]=30 [driving]=120)
python3 "$here/menu_to_godot.py" "$work/menu"
# The drive: the same script for our run and for the recording Godot plays back.
printf 'at 1.5 press BotonPlay1\nat 1.5 down forward\nat 1.5 down left\n' >"$work/drive.script"
"$build/bench/scene_record" "$here/../../content" driving "$work/drive.script" "$((short[driving] + frames))" "$work/drive.json" ||
  fail "scene_record could not record the drive"
python3 "$here/record_to_godot.py" "$work/drive.json" "$work/driving"

export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy PRADERA_NO_VSYNC=1

# Runs one engine on one scene for N frames; prints the wall and processor seconds of the
# whole process.
run() {
  local scene=$1 engine=$2 n=$3 cmd times TIMEFORMAT='%3R %3U %3S'
  case $scene/$engine in
    menu/pradera) cmd=("$build/pradera" --windowed --mute --frames "$n") ;;
    driving/pradera) cmd=("$build/pradera" --windowed --mute --ads none --scene driving --script "$work/drive.script" --frames "$n") ;;
    */GLES2 | */GLES3) cmd=(env PRADERA_FRAMES="$n" godot3-runner --path "$work/$scene" --video-driver "$engine"
                            --audio-driver Dummy --resolution 1280x720 --windowed) ;;
  esac
  if ! times=$({ time taskset -c "$cores" "${cmd[@]}" >"$work/log" 2>&1; } 2>&1); then
    tail -5 "$work/log" >&2
    fail "$engine failed on $n frames of the $scene (command: ${cmd[*]})"
  fi
  awk '{print $1, $2 + $3}' <<<"$times"
}

declare -A all
engines=(pradera GLES2 GLES3)
scenes=(menu driving)
echo "1280x720, LP_NUM_THREADS=2, cores $cores, $frames frames after ${short[menu]} (menu) or ${short[driving]} (driving), $rounds rounds;"
echo "frames a second and processor milliseconds a frame:"
for ((r = 1; r <= rounds; r++)); do
  # Turns alternate the order, so no engine always runs after the same one.
  order=("${engines[@]}")
  ((r % 2 == 0)) && order=(GLES3 GLES2 pradera)
  for s in "${scenes[@]}"; do
    line="round $r, $s:"
    for e in "${order[@]}"; do
      first=$(run "$s" "$e" "${short[$s]}")
      second=$(run "$s" "$e" "$((short[$s] + frames))")
      read -r wall_a cpu_a <<<"$first"
      read -r wall_b cpu_b <<<"$second"
      fps=$(awk -v n="$frames" -v a="$wall_a" -v b="$wall_b" 'BEGIN {if (b > a) print n / (b - a)}')
      [[ -n $fps ]] || fail "$e: $((short[$s] + frames)) frames of the $s took no longer than ${short[$s]}; try more FRAMES"
      cpu=$(awk -v n="$frames" -v a="$cpu_a" -v b="$cpu_b" 'BEGIN {print 1000 * (b - a) / n}')
      all[$s/$e]+="$fps "
      all[$s/cpu_$e]+="$cpu "
      line+=$(printf "  %s %.1f fps %.1f ms" "$e" "$fps" "$cpu")
      declare "fps_$e=$fps" "cpu_$e=$cpu"
    done
    # Ratios within a round: the machine's load drifts less within one round than across all.
    all[$s/vs2]+="$(awk -v o="$fps_pradera" -v g="$fps_GLES2" 'BEGIN {print o / g}') "
    all[$s/vs3]+="$(awk -v o="$fps_pradera" -v g="$fps_GLES3" 'BEGIN {print o / g}') "
    all[$s/cpu_vs2]+="$(awk -v o="$cpu_pradera" -v g="$cpu_GLES2" 'BEGIN {print g / o}') "
    all[$s/cpu_vs3]+="$(awk -v o="$cpu_pradera" -v g="$cpu_GLES3" 'BEGIN {print g / o}') "
    echo "$line"
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
for s in "${scenes[@]}"; do
  printf "%s, median: pradera %.1f fps, godot GLES2 %.1f fps, godot GLES3 %.1f fps\n" "$s" \
    "$(median <<<"${all[$s/pradera]}")" "$(median <<<"${all[$s/GLES2]}")" "$(median <<<"${all[$s/GLES3]}")"
  printf "%s, median processor time a frame: pradera %.1f ms, godot GLES2 %.1f ms, godot GLES3 %.1f ms\n" "$s" \
    "$(median <<<"${all[$s/cpu_pradera]}")" "$(median <<<"${all[$s/cpu_GLES2]}")" "$(median <<<"${all[$s/cpu_GLES3]}")"
  printf "%s, median ratio of the rounds, frame rate: %.2fx godot GLES2, %.2fx godot GLES3\n" "$s" \
    "$(median <<<"${all[$s/vs2]}")" "$(median <<<"${all[$s/vs3]}")"
  printf "%s, median ratio of the rounds, processor time: %.2fx godot GLES2, %.2fx godot GLES3\n" "$s" \
    "$(median <<<"${all[$s/cpu_vs2]}")" "$(median <<<"${all[$s/cpu_vs3]}")"
done
