#!/usr/bin/env bash
# Makes the recorded animal calls, content/sounds/animales/*.ogg, from the recordings of Debian's
# tuxpaint-stamps-default (GPL-2.0-or-later; see content/sounds/COPYING.recordings): mono Ogg
# Vorbis at 22.05 kHz (the calls hold next to nothing above 11 kHz, and the page downloads them),
# rumble filtered out, gently compressed so their peaks stay under the master ceiling at the
# loudness the game plays them at, silence trimmed and faded at both ends.
# The game sets each call's loudness itself (the "loudness" of its .json), so this only shapes
# them. Needs sox, vorbis-tools and tuxpaint-stamps-default (apt-get install).
set -euo pipefail
cd "$(dirname "$0")/.."
stamps=/usr/share/tuxpaint/stamps
out=content/sounds/animales
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# NAME SOURCE LIMIT [sox effects before the shaping]: LIMIT is where the peak limiter sets in, in
# dB under the peak; clucks and barks need it lower than a moo to play as loud. rate=N before the
# call keeps a higher rate for a sound that has a real part of its energy above 11 kHz.
call() {
  local name=$1 source=$2 limit=$3
  shift 3
  # -R: the same output on every run. The first gain leaves room for the filters.
  sox -R "$stamps/$source" -r "${rate:-22050}" -c 1 -b 16 "$work/shaped.wav" gain -6 "$@" highpass 80 \
    compand 0.004,0.12 6:-60,-60,-36,-36,0,-16 -4 -90 0.004 norm -1 \
    compand 0,0.03 "-60,-60,-$limit,-$limit,0,-$limit" 0 -90 0.003 norm -1 \
    silence 1 0.005 -50d reverse silence 1 0.005 -50d reverse
  sox -R "$work/shaped.wav" "$work/$name.wav" fade t 0.005 -0 0.04
  oggenc -Q -q 1 -s 1 -c "ORIGIN=tuxpaint-stamps 2022.06.04, stamps/$source" -c "LICENSE=GPL-2.0-or-later" \
    -o "$out/$name.ogg" "$work/$name.wav"
}

call muu animals/mammals/bovines/cow.ogg 12
call muu_toro animals/mammals/bovines/bull.ogg 12
call mee animals/mammals/bovines/goat.ogg 16 lowpass 9000  # the source clipped: takes out its clicks
call bee animals/mammals/bovines/sheep_lamb.ogg 16
rate=44100 call cloc animals/birds/hen.ogg 28  # its clucks are bright: they lose their edge at 22.05 kHz
call kikiriki animals/birds/rooster.ogg 12
call glugluglu animals/birds/turkey.ogg 16
call guau animals/mammals/dogs/dog.ogg 16
ls -l "$out"/*.ogg
