#!/usr/bin/env bash
# The 64-bit ARM build: installs the cross compiler, qemu-user and the arm64 libraries (Debian
# multiarch), cross-builds the game and its tests (build-arm64/), and runs the test suite under
# qemu-user, where the GL and window tests skip. Safe to run again.
#   scripts/arm64.sh                 install, build, test
#   scripts/arm64.sh parade [NATIVE] also time one scripted headless parade under qemu against the
#                                    native build (default build/pradera), and check both traces match
# CTEST_JOBS sets the test processes (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

# The arm64 side of every library the project links. SDL2_mixer needs one of Debian's two JACKs:
# the arm64 one must be the JACK the host already has, or apt, left to choose, removes the
# host's to install the other.
jack=libjack-dev
dpkg-query -W -f='${Status}' libjack-jackd2-dev 2>/dev/null | grep -q 'install ok installed' && jack=libjack-jackd2-dev
arm64_packages=(
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 "$jack:arm64" libgles-dev:arm64 libegl-dev:arm64
  libbullet-dev:arm64 librecast-dev:arm64 libstb-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
)
host_packages=(crossbuild-essential-arm64 qemu-user)

install() {
  local missing=()
  for p in "${host_packages[@]}" "${arm64_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  if [ "$(id -u)" -ne 0 ]; then
    echo "arm64: missing packages: ${missing[*]}; run this script as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq >/dev/null
  # Multiarch needs the same version of a library on both sides, so this may also bring the
  # host's copies (libc6 and the like) up to the archive's current version.
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "arm64: installed ${missing[*]}"
}

# One headless parade: every page of the animals scene tapped once, then the restart.
parade_script() { seq -f 'at %.1f tap Animar' 0.5 1.2 55.7; }

# Best of five runs of `$@ --trace FILE`, in seconds.
best_time() {
  local trace=$1 best=
  shift
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" --trace "$trace"
    end=$(date +%s.%N)
    best=$(awk -v a="$start" -v b="$end" -v m="$best" 'BEGIN { d = b - a; print (m == "" || d < m) ? d : m }')
  done
  echo "$best"
}

parade() {
  local native=${1:-build/pradera}
  [ -x "$native" ] || { echo "arm64: no native build at $native (cmake --build --preset default)" >&2; exit 1; }
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  parade_script > "$tmp/parade.script"
  local args=(--headless --dt 0.0166667 --frames 3500 --scene animals --ads none --script "$tmp/parade.script")
  local t_native t_arm64
  t_native=$(best_time "$tmp/native.jsonl" "$native" "${args[@]}")
  t_arm64=$(best_time "$tmp/arm64.jsonl" build-arm64/tests/pradera-run "${args[@]}")
  if ! cmp -s "$tmp/native.jsonl" "$tmp/arm64.jsonl"; then
    echo "arm64: the parade's trace under qemu differs from the native one:" >&2
    diff "$tmp/native.jsonl" "$tmp/arm64.jsonl" | head -20 >&2
    exit 1
  fi
  awk -v a="$t_native" -v b="$t_arm64" -v n="$(wc -l < "$tmp/native.jsonl")" 'BEGIN {
    printf "arm64: headless parade, 3500 frames, best of 5: native %.3f s, qemu %.3f s, %.1fx; traces identical (%d lines)\n",
           a, b, b / a, n }'
}

install
cmake --preset arm64 >/dev/null
cmake --build --preset arm64
# No display and SDL's dummy video driver: no GL context can be made, so the GL and window
# tests skip rather than run a software renderer under emulation. Left out: the ten-minute
# free-drive soak, 2 to 5 minutes alone under qemu (4 s native), which checks memory growth of
# code that is the same on both CPUs and runs natively and under the sanitizers.
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ctest --test-dir build-arm64 --output-on-failure --timeout 600 -j "${CTEST_JOBS:-$(nproc)}" \
  --exclude-regex '^script[.]driving_long$'
if [ "${1:-}" = parade ]; then
  parade "${2:-}"
fi
