#!/usr/bin/env bash
# Draws the application icon's PNG sizes from resources/icons/quorlan.svg, for desktops and icon
# themes that do not scale the SVG themselves. The PNGs are kept in the repository, so building
# and packaging never need the converter; run this again after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

source=resources/icons/quorlan.svg
for size in 16 22 24 32 48 64 128 256; do
    out=resources/icons/hicolor/${size}x${size}/quorlan.png
    mkdir -p "$(dirname "$out")"
    rsvg-convert --width "$size" --height "$size" --output "$out" "$source"
done
