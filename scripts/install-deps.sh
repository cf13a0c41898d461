#!/usr/bin/env bash
# Installs the Debian packages pradera needs to build, test, package and play; with --play only
# what building and playing the game needs. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core
)
if [ "${1:-}" != "--play" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
    python3  # the scripted checks and the soak
    clang-16 libclang-rt-16-dev  # the clang and fuzz presets (clang 16: the first with std::source_location)
    debhelper lintian desktop-file-utils appstream  # the Debian package and its checks
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo "$0" "$@"
  fi
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run this script as root (or install sudo) to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: installed ${missing[*]}"
