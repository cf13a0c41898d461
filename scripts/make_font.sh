#!/usr/bin/env bash
# Makes content/fonts/digits.ttf: Debian's DejaVu Sans Bold cut down to the glyphs the game draws
# (it shows numbers only), some 700 kB less in every package and page. Needs fonts-dejavu-core
# and fonttools. The font's licence travels beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
src=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for f in "$src" /usr/bin/pyftsubset; do
  [ -e "$f" ] || { echo "make_font: $f is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
pyftsubset "$src" --text=' 0123456789+-' --layout-features='' --no-hinting --desubroutinize \
  --output-file=content/fonts/digits.ttf 2> >(grep -v 'FFTM NOT subset' >&2)
cp /usr/share/doc/fonts-dejavu-core/copyright content/fonts/LICENSE.txt
printf 'make_font: content/fonts/digits.ttf, %d bytes\n' "$(stat -c %s content/fonts/digits.ttf)"
