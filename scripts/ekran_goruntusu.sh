#!/usr/bin/env bash
# Starts the window under Xvfb on a screen of the given size and saves a picture of it.
#   scripts/ekran_goruntusu.sh [ÇIKTI.png] [EKRAN_GENİŞLİĞİ] [EKRAN_YÜKSEKLİĞİ]
# The window takes its first size from the screen: 1920 × 1080 gives 980 × 800, and
# 960 × 790 gives the smallest first size, 880 × 680.
set -euo pipefail
cd "$(dirname "$0")/.."
cikti=$(realpath -m "${1:-gui/pencere.png}")
en=${2:-1920}
boy=${3:-1080}
./scripts/paketleri_kur.sh --hepsi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target dorvelin >/dev/null

xvfb-run -a -s "-screen 0 ${en}x${boy}x24 -dpi 96" bash -c '
  set -euo pipefail
  ./build/dorvelin &
  program=$!
  pencere=""
  for _ in $(seq 50); do
    pencere=$(xwininfo -root -tree | awk "/\"Dorvelin/ {print \$1; exit}")
    [[ -n $pencere ]] && break
    sleep 0.2
  done
  [[ -n $pencere ]] || { echo "pencere açılmadı"; kill $program; exit 1; }
  sleep 1  # let it paint
  import -window "$pencere" "$1"
  kill $program
' _ "$cikti"
echo "$cikti"
