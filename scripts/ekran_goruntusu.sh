#!/usr/bin/env bash
# Starts the window under Xvfb on a screen of the given size and saves a picture of it.
#   scripts/ekran_goruntusu.sh [ÇIKTI.png] [EKRAN_GENİŞLİĞİ] [EKRAN_YÜKSEKLİĞİ] [DURUM]
# Without DURUM the program itself opens. With one, a sample of the window over court files
# shows: bos, liste, calisiyor (a run under way), hatali (a run over with one failed file),
# durdu (a stopped run), surukle (files dragged over the list), odak (the keyboard's focus
# on "Dönüştür") or secici (the file picker, pictured with the screen).
# The window takes its first size from the screen: 1920 × 1080 gives 980 × 800, and
# 960 × 790 gives the smallest first size, 880 × 680.
set -euo pipefail
cd "$(dirname "$0")/.."
cikti=$(realpath -m "${1:-gui/pencere.png}")
en=${2:-1920}
boy=${3:-1080}
durum=${4:-}
./scripts/paketleri_kur.sh --hepsi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
hedef=dorvelin
[[ -n $durum ]] && hedef=pencere_ornegi
cmake --build build -j"$(nproc)" --target "$hedef" >/dev/null

klasor=$(mktemp -d)
trap 'rm -rf "$klasor"' EXIT
xvfb-run -a -s "-screen 0 ${en}x${boy}x24 -dpi 96" bash -c '
  set -euo pipefail
  cikti=$1 durum=$2 klasor=$3
  if [[ -z $durum ]]; then
    ./build/dorvelin &
  else
    ./build/pencere_ornegi "$durum" "$klasor" > "$klasor/cikti" &
  fi
  program=$!
  pencere=""
  for _ in $(seq 50); do
    pencere=$(xwininfo -root -tree | awk "/\"Dorvelin/ {print \$1; exit}")
    if [[ -n $pencere && ( -z $durum || -s $klasor/cikti ) ]]; then break; fi
    sleep 0.2
  done
  [[ -n $pencere ]] || { echo "pencere açılmadı"; kill $program; exit 1; }
  sleep 1  # let it paint
  if [[ $durum == secici ]]; then pencere=root; fi
  import -window "$pencere" "$cikti"
  kill $program
' _ "$cikti" "$durum" "$klasor"
echo "$cikti"
