#!/usr/bin/env bash
# Draws the window's icon and header logo with ImageMagick into resources/: a dark page with
# a folded corner and lines of text on a rounded square in the brand yellow (#F4C430).
# It is drawn at 464 pixels and reduced: to 116 for the logo, so that the window shows it at
# half size (58 pixels), and to each size of the desktop's icons (resources/hicolor/,
# installed in the hicolor theme).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "ImageMagick gerekli: scripts/paketleri_kur.sh --hepsi"; exit 1; }
mkdir -p resources
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT

convert -size 464x464 xc:none \
  -fill '#F4C430' -draw 'roundrectangle 8,8 455,455 104,104' \
  -fill '#17191D' -draw 'polygon 136,88 272,88 336,152 336,376 136,376' \
  -fill '#FFF7D8' -draw 'polygon 272,88 272,152 336,152' \
  -fill '#F4C430' -draw 'rectangle 176,200 296,220' -draw 'rectangle 176,248 296,268' \
  -draw 'rectangle 176,296 256,316' \
  -strip "$gecici/buyuk.png"
convert "$gecici/buyuk.png" -resize 116x116 "$gecici/logo.png"
convert "$gecici/logo.png" -define png:compression-level=9 resources/dorvelin-logo.png
convert "$gecici/logo.png" -define icon:auto-resize=64,48,32,16 resources/dorvelin.ico
for n in 16 24 32 48 64 128 256; do
  mkdir -p "resources/hicolor/${n}x${n}/apps"
  convert "$gecici/buyuk.png" -resize "${n}x${n}" -depth 8 -define png:compression-level=9 \
    -strip "resources/hicolor/${n}x${n}/apps/dorvelin.png"
done
ls -l resources/dorvelin-logo.png resources/dorvelin.ico resources/hicolor/*/apps/dorvelin.png
