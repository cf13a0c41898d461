#!/usr/bin/env bash
# Frames per second of the menu scene drawn by our engine and by Debian's godot3-runner (its
# GLES2 and GLES3 renderers) on the converted scene, taken in turns under one Xvfb at 1280x720,
# Mesa's software renderer on LP_NUM_THREADS=2, every run pinned to the same cores, vsync off.
#
# Each run is a whole process, timed from outside the same way for both engines. Start-up is
# not a frame: every engine runs SHORT frames and SHORT+FRAMES frames, and the figure is
# FRAMES over the difference of the two times, so loading and shader compilation drop out.
# The processor time of a frame (every thread, the rasteriser's too) is taken the same way: on
# a shared machine it shows the work done, which the load shifts less than the frame rate.
#
# Usage: bench/godot/side_by_side.sh [ROUNDS] [FRAMES] [BUILD_DIR]
#   PRADERA_CORES (default 0-3) are the cores every run is pinned to.
set -euo pipefail
rounds=${1:-5}
frames=${2:-300}
build=${3:-build}
short=30
cores=${PRADERA_CORES:-0-3}
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "side_by_side: $*" >&2; exit 2; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || fail "ROUNDS must be a whole number above 0, not '$rounds'"
[[ $frames =~ ^[1-9][0-9]*$ ]] || fail "FRAMES must be a whole number above 0, not '$frames'"
[[ -x $build/pradera ]] || fail "no $build/pradera: build it first (cmake --preset default && cmake --build --preset default)"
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
python3 "$here/menu_to_godot.py" "$work/project"

export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy PRADERA_NO_VSYNC=1

# Runs one engine for N frames; prints the wall and processor seconds of the whole process.
run() {
  local engine=$1 n=$2 cmd times TIMEFORMAT='%3R %3U %3S'
  case $engine in
    pradera) cmd=("$build/pradera" --windowed --mute --frames "$n") ;;
    GLES2 | GLES3) cmd=(env PRADERA_FRAMES="$n" godot3-runner --path "$work/project" --video-driver "$engine"
                        --audio-driver Dummy --resolution 1280x720 --windowed) ;;
  esac
  if ! times=$({ time taskset -c "$cores" "${cmd[@]}" >"$work/log" 2>&1; } 2>&1); then
    tail -5 "$work/log" >&2
    fail "$engine failed on $n frames (command: ${cmd[*]})"
  fi
  awk '{print $1, $2 + $3}' <<<"$times"
}

declare -A all
engines=(pradera GLES2 GLES3)
echo "menu scene, 1280x720, LP_NUM_THREADS=2, cores $cores, $frames frames after $short, $rounds rounds;"
echo "frames a second and processor milliseconds a frame:"
for ((r = 1; r <= rounds; r++)); do
  # Turns alternate the order, so no engine always runs after the same one.
  order=("${engines[@]}")
  ((r % 2 == 0)) && order=(GLES3 GLES2 pradera)
  line="round $r:"
  for e in "${order[@]}"; do
    first=$(run "$e" "$short")
    second=$(run "$e" "$((short + frames))")
    read -r wall_a cpu_a <<<"$first"
    read -r wall_b cpu_b <<<"$second"
    fps=$(awk -v n="$frames" -v a="$wall_a" -v b="$wall_b" 'BEGIN {if (b > a) print n / (b - a)}')
    [[ -n $fps ]] || fail "$e: $((short + frames)) frames took no longer than $short; try more FRAMES"
    cpu=$(awk -v n="$frames" -v a="$cpu_a" -v b="$cpu_b" 'BEGIN {print 1000 * (b - a) / n}')
    all[$e]+="$fps "
    all[cpu_$e]+="$cpu "
    line+=$(printf "  %s %.1f fps %.1f ms" "$e" "$fps" "$cpu")
    declare "fps_$e=$fps" "cpu_$e=$cpu"
  done
  # Ratios within a round: the machine's load drifts less within one round than across all.
  all[vs2]+="$(awk -v o="$fps_pradera" -v g="$fps_GLES2" 'BEGIN {print o / g}') "
  all[vs3]+="$(awk -v o="$fps_pradera" -v g="$fps_GLES3" 'BEGIN {print o / g}') "
  all[cpu_vs2]+="$(awk -v o="$cpu_pradera" -v g="$cpu_GLES2" 'BEGIN {print g / o}') "
  all[cpu_vs3]+="$(awk -v o="$cpu_pradera" -v g="$cpu_GLES3" 'BEGIN {print g / o}') "
  echo "$line"
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf "median: pradera %.1f fps, godot GLES2 %.1f fps, godot GLES3 %.1f fps\n" \
  "$(median <<<"${all[pradera]}")" "$(median <<<"${all[GLES2]}")" "$(median <<<"${all[GLES3]}")"
printf "median processor time a frame: pradera %.1f ms, godot GLES2 %.1f ms, godot GLES3 %.1f ms\n" \
  "$(median <<<"${all[cpu_pradera]}")" "$(median <<<"${all[cpu_GLES2]}")" "$(median <<<"${all[cpu_GLES3]}")"
printf "median ratio of the rounds, frame rate: %.2fx godot GLES2, %.2fx godot GLES3\n" \
  "$(median <<<"${all[vs2]}")" "$(median <<<"${all[vs3]}")"
printf "median ratio of the rounds, processor time: %.2fx godot GLES2, %.2fx godot GLES3\n" \
  "$(median <<<"${all[cpu_vs2]}")" "$(median <<<"${all[cpu_vs3]}")"
