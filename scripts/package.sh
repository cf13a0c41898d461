#!/usr/bin/env bash
# Builds the Debian package from this checkout (build-deb/), checks it with lintian and the
# desktop validators, installs it and plays the installed game headless through the menu flow
# from a folder of its own. Needs root (or sudo) for the install.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
scripts/install-deps.sh
out=$repo/build-deb
rm -rf "$out"
mkdir -p "$out/pradera"
# The checkout as git sees it, new files included, without the build trees.
git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf - | tar -xf - -C "$out/pradera"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
(cd "$out/pradera" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b)
deb=$(ls "$out"/pradera_*.deb)
echo "== lintian"
lintian --fail-on error --display-info "$out"/pradera_*.changes
echo "== install $deb"
sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --reinstall "$deb" >/dev/null
echo "== the installed files"
appstreamcli validate --no-net /usr/share/metainfo/io.github.pradera.Pradera.metainfo.xml
desktop-file-validate /usr/share/applications/io.github.pradera.Pradera.desktop
man -l --warnings /usr/share/man/man6/pradera.6.gz >/dev/null
if strings /usr/games/pradera | grep -F -e "$out" -e "$repo"; then
  echo "package: the installed game names the build tree" >&2; exit 1
fi
echo "== the installed game, from another folder"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
version=$(dpkg-query -W -f='${Version}' pradera)
[ "$(/usr/games/pradera --version)" = "pradera $version" ] ||
  { echo "package: --version does not say $version" >&2; exit 1; }
"$repo/scripts/smoke.sh" /usr/games/pradera
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" /usr/games/pradera --mute --frames 30 --screenshot menu.png
  [ -s menu.png ] || { echo "package: the installed game drew no menu" >&2; exit 1; }
fi
echo "package: ok ($deb)"
