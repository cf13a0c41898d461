#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (under a virtual display when one is
# needed and Xvfb is there). Arguments go to ctest (`-L physics`: the tests of tests/physics).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}  # tests at once: the cores, unless set
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset default "$@"
fi
exec ctest --preset default "$@"
