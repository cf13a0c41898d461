#!/usr/bin/env bash
# The browser build. Installs emscripten, fetches SDL2, SDL2_mixer, Bullet and Recast/Detour from
# Debian's source packages, builds them for WebAssembly into a cache outside the checkout (once),
# then builds the game with `cmake --preset web` into build-web/: pradera.html, .js, .wasm and
# pradera.data (the content). Serve build-web/ over HTTP (a .wasm does not load from file://):
#   python3 -m http.server -d build-web 8000   then open http://127.0.0.1:8000/pradera.html
# The cache: $PRADERA_WEB_CACHE, else ~/.cache/pradera-web.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache="${PRADERA_WEB_CACHE:-$HOME/.cache/pradera-web}"
export PRADERA_WEB_PREFIX="$cache/prefix"
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its acorn module there
# Debian's emscripten on Debian's python: a version manager's python3 in PATH (pyenv's shims)
# costs a sixth of a second more at each of the build's hundreds of emcc calls.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
jobs="${PRADERA_WEB_JOBS:-6}"

need=()
for p in emscripten dpkg-dev curl wabt; do  # dpkg-dev brings patch, wabt wasm-objdump
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
src_list=/etc/apt/sources.list.d/pradera-web-src.sources
if [ ${#need[@]} -gt 0 ] || [ ! -f "$src_list" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web: needs root once, to install ${need[*]:-nothing} and add $src_list" >&2
    exit 1
  fi
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat >"$src_list" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq >/dev/null
  [ ${#need[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# The libraries: built again only when the lines between the markers change (the stamp is their hash).
stamp="$PRADERA_WEB_PREFIX/.built-$(sed -n '/^# libraries-begin/,/^# libraries-end/p' "$0" | sha1sum | cut -c1-12)"
# libraries-begin
flags="-Os"  # the libraries are built for size: the download is what a page waits for
build_libs() {
  mkdir -p "$cache/src" "$PRADERA_WEB_PREFIX"
  cd "$cache/src"
  local fetch=()
  [ -d SDL2-* ] 2>/dev/null || fetch+=(libsdl2)
  [ -d SDL2_mixer-* ] 2>/dev/null || fetch+=(libsdl2-mixer)
  [ -d bullet3-* ] 2>/dev/null || fetch+=(bullet)
  if [ ${#fetch[@]} -gt 0 ]; then
    apt-get source -qq --download-only "${fetch[@]}" 2>&1 | { grep -v -E '^(W: Download is performed unsandboxed|$)' || true; }
    for f in *.orig.tar.*; do tar xf "$f"; done
  fi
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags"
                "-DCMAKE_INSTALL_PREFIX=$PRADERA_WEB_PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PRADERA_WEB_PREFIX"
                -DBUILD_SHARED_LIBS=OFF)
  # SDL2 (the Emscripten video, input and Web Audio backends only), then SDL2_mixer on it (no
  # codecs but WAV: the game's sounds are synthesised), beside Bullet (collision and dynamics, no
  # demos or extras). Configuring SDL2 is the slow part: every check is a compile with emcc.
  # The game draws with GL and converts no text, so SDL goes without its renderer, its optimised
  # surface blitters (lean and mean keeps the generic one) and the C library's iconv, whose
  # character-set tables alone were some 100 kB of the gzipped page.
  # Its checks' answers are preloaded where they were recorded for this emcc and this SDL.
  local checks=() known
  known="$root/web/sdl2-checks-emscripten-$(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p').cmake"
  [ -f "$known" ] && [ -d SDL2-2.26.5 ] && checks=(-C "$known")
  { emcmake cmake "${checks[@]}" -S SDL2-* -B build-sdl2 "${common[@]}" "-DCMAKE_C_FLAGS=$flags -DSDL_LEAN_AND_MEAN=1" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
      -DSDL_RENDER=OFF -DSDL_SYSTEM_ICONV=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
      -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF >build-sdl2.log 2>&1 &&
    cmake --build build-sdl2 -j "$jobs" >>build-sdl2.log 2>&1 && cmake --install build-sdl2 >>build-sdl2.log 2>&1 &&
    emcmake cmake -S SDL2_mixer-* -B build-mixer "${common[@]}" -DSDL2MIXER_SAMPLES=OFF \
      -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
      -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF >build-mixer.log 2>&1 &&
    cmake --build build-mixer -j "$jobs" >>build-mixer.log 2>&1 && cmake --install build-mixer >>build-mixer.log 2>&1
  } || { echo "web: SDL2 or SDL2_mixer failed: see $cache/src/build-sdl2.log, build-mixer.log" >&2; exit 1; } &
  local sdl=$!
  # The game links only Bullet's collision, dynamics and maths: its soft bodies, inverse dynamics
  # and Bullet3 common parts, a third of its build, are left out.
  sed -i 's/^SUBDIRS( *BulletInverseDynamics BulletSoftBody BulletCollision BulletDynamics LinearMath Bullet3Common *)$/SUBDIRS(BulletCollision BulletDynamics LinearMath)/' bullet3-*/src/CMakeLists.txt
  grep -qx 'SUBDIRS(BulletCollision BulletDynamics LinearMath)' bullet3-*/src/CMakeLists.txt ||
    { echo "web: Bullet's src/CMakeLists.txt lists other libraries than expected" >&2; exit 1; }
  { emcmake cmake -S bullet3-* -B build-bullet "${common[@]}" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
      -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
      -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON >build-bullet.log 2>&1 &&
    cmake --build build-bullet -j "$jobs" >>build-bullet.log 2>&1 && cmake --install build-bullet >>build-bullet.log 2>&1
  } || { echo "web: Bullet failed: see $cache/src/build-bullet.log" >&2; exit 1; }
  wait $sdl
}
# libraries-end
if [ ! -f "$stamp" ]; then
  echo "web: building SDL2, SDL2_mixer and Bullet for WebAssembly into $cache (once)"
  (build_libs)
  touch "$stamp"
fi

# Recast/Detour: the stable suites' source tarballs are gone from the mirror, so the source comes
# from sid, read through an apt list of our own (apt checks it against the archive's signature):
# the orig and Debian tarballs, each checked against the sha256 the index names, Debian's patches
# applied. Built for speed, unlike the other libraries: the navmesh is built in the page while it
# plays. Built again only when the lines between these markers change.
recast_stamp="$PRADERA_WEB_PREFIX/.recast-$(sed -n '/^# recast-begin/,/^# recast-end/p' "$0" | sha1sum | cut -c1-12)"
# recast-begin
recast_version=1.6.0+dfsg-3
build_recast() {
  local apt_dir="$cache/apt-sid" src="$cache/src" entry dir want f
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src" "$PRADERA_WEB_PREFIX"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: sid' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' >"$apt_dir/sid.sources"
  local apt=(-o "Dir::Etc::SourceList=$apt_dir/sid.sources" -o Dir::Etc::SourceParts=/nonexistent -o APT::Sandbox::User=root
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${apt[@]}" update -qq 2>&1 | { grep -v -e 'SourceParts' -e 'Unable to read /nonexistent' || true; }
  entry=$(for l in "$apt_dir"/lists/*_sid_main_source_Sources*; do /usr/lib/apt/apt-helper cat-file "$l"; done |
          awk -v RS= '/(^|\n)Package: recastnavigation\n/')
  grep -qx "Version: $recast_version" <<<"$entry" ||
    { echo "web: sid has no recastnavigation $recast_version (it has: $(grep '^Version:' <<<"$entry"))" >&2; exit 1; }
  dir=$(awk '/^Directory:/ {print $2}' <<<"$entry")
  cd "$src"
  for f in "recastnavigation_${recast_version%-*}.orig.tar.gz" "recastnavigation_$recast_version.debian.tar.xz"; do
    want=$(awk -v f="$f" '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0} on && $3 == f {print $1}' <<<"$entry")
    [ -n "$want" ] || { echo "web: sid's index names no $f" >&2; exit 1; }
    sha256sum -c --status <<<"$want  $f" 2>/dev/null || curl -fsSL -o "$f" "http://deb.debian.org/debian/$dir/$f"
    sha256sum -c --status <<<"$want  $f" || { echo "web: $f does not match the sha256 in sid's index" >&2; exit 1; }
  done
  rm -rf recastnavigation && mkdir recastnavigation
  tar xf "recastnavigation_${recast_version%-*}.orig.tar.gz" -C recastnavigation --strip-components=1
  tar xf "recastnavigation_$recast_version.debian.tar.xz" -C recastnavigation
  (cd recastnavigation && grep -v -e '^#' -e '^$' debian/patches/series | while read -r p; do
     patch -p1 -s <"debian/patches/$p" || { echo "web: Debian's $p does not apply" >&2; exit 1; }
   done)
  { emcmake cmake -S recastnavigation -B build-recast -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2 "-DCMAKE_INSTALL_PREFIX=$PRADERA_WEB_PREFIX" \
      -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
      -DRECASTNAVIGATION_EXAMPLES=OFF >build-recast.log 2>&1 &&
    cmake --build build-recast -j "$jobs" >>build-recast.log 2>&1 && cmake --install build-recast >>build-recast.log 2>&1
  } || { echo "web: Recast/Detour failed: see $src/build-recast.log" >&2; exit 1; }
}
# recast-end
if [ ! -f "$recast_stamp" ]; then
  echo "web: building Recast/Detour $recast_version for WebAssembly into $cache (once)"
  (build_recast)
  touch "$recast_stamp"
fi

# Debian's header-only libraries, seen apart from the rest of /usr/include.
for h in glm nlohmann stb; do
  [ -d "/usr/include/$h" ] || { echo "web: /usr/include/$h is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
mkdir -p "$PRADERA_WEB_PREFIX/include/host"
for h in glm nlohmann stb; do ln -sfn "/usr/include/$h" "$PRADERA_WEB_PREFIX/include/host/$h"; done

fresh=()  # a build folder set up with libraries from another cache starts afresh
if [ -f build-web/CMakeCache.txt ] && ! grep -qxF "PRADERA_WEB_PREFIX_USED:INTERNAL=$PRADERA_WEB_PREFIX" build-web/CMakeCache.txt; then
  fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}" >/dev/null
cmake --build --preset web -- -j "$jobs"
# The only tail calls in the code are a sequence resuming the one it awaited, through a function
# pointer: a direct one is the compiler's own, which can read an argument from a freed frame.
direct=$(wasm-objdump -d build-web/pradera.wasm | grep -c '| return_call ' || true)
[ "$direct" -eq 0 ] || { echo "web: build-web/pradera.wasm makes $direct direct tail calls (see cmake/web.cmake)" >&2; exit 1; }
# Each file precompressed beside itself, for a server that sends .gz files as they are; the
# whole page (its service worker, manifest and icons included) must stay within its budget.
budget=${PRADERA_WEB_BUDGET:-1000000}
total=0
for f in build-web/{pradera.{html,js,wasm,data},sw.js,manifest.webmanifest,icon-{192,512}.png}; do
  gzip -9 -n -k -f "$f"
  gz=$(stat -c %s "$f.gz")
  total=$((total + gz))
  printf 'web: %-20s %9d bytes, %8d gzipped\n' "${f#build-web/}" "$(stat -c %s "$f")" "$gz"
done
printf 'web: the page is %d bytes gzipped, budget %d\n' "$total" "$budget"
[ "$total" -le "$budget" ] || { echo "web: the page is over its budget of $budget bytes gzipped" >&2; exit 1; }
