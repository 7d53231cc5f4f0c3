#!/usr/bin/env bash
# Draws the window's icon and header logo with ImageMagick into resources/: a dark page with
# a folded corner and lines of text on a rounded square in the brand yellow (#F4C430).
# The logo is 116 pixels wide, so that the window shows it at half size (58 pixels).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "ImageMagick gerekli: scripts/paketleri_kur.sh --hepsi"; exit 1; }
mkdir -p resources
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT

convert -size 116x116 xc:none \
  -fill '#F4C430' -draw 'roundrectangle 2,2 113,113 26,26' \
  -fill '#17191D' -draw 'polygon 34,22 68,22 84,38 84,94 34,94' \
  -fill '#FFF7D8' -draw 'polygon 68,22 68,38 84,38' \
  -fill '#F4C430' -draw 'rectangle 44,50 74,55' -draw 'rectangle 44,62 74,67' \
  -draw 'rectangle 44,74 64,79' \
  -strip "$gecici/logo.png"
convert "$gecici/logo.png" -define png:compression-level=9 resources/dorvelin-logo.png
convert "$gecici/logo.png" -define icon:auto-resize=64,48,32,16 resources/dorvelin.ico
ls -l resources/dorvelin-logo.png resources/dorvelin.ico
