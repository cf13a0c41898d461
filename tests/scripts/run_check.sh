#!/usr/bin/env bash
# Runs one scripted check: run_check.sh PRADERA_BINARY CHECK_FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" exec python3 "$2" "$1"
