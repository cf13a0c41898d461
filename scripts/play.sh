#!/usr/bin/env bash
# Installs what playing needs (not the test tools), builds the game alone into build-play/ and
# starts it. Extra arguments go to the game; --help answers without building.
set -euo pipefail
cd "$(dirname "$0")/.."
for a in "$@"; do
  case "$a" in
    --help | -h)
      if [ -x build-play/pradera ]; then exec build-play/pradera --help; fi
      cat <<'USAGE'
usage: scripts/play.sh [options]
Installs the packages the game needs (as root or through sudo), builds it and starts it.
  --fullscreen | --windowed   full screen, or a window (the default)
  --kiosk                     full screen for a child on their own: the window cannot be
                              closed, the quit button must be held for two seconds
  --mute | --unmute, --volume 0..100   sound for this run
  --remember                  keep this run's sound for the next runs
Once built, scripts/play.sh --help lists every option of the game.
USAGE
      exit 0 ;;
  esac
done
scripts/install-deps.sh --play
cmake --preset play >/dev/null
cmake --build --preset play
exec build-play/pradera "$@"
