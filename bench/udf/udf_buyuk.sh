#!/usr/bin/env bash
# Peak memory and time of reading large and hostile UDF files: udf_oku alone, and the whole
# program's udf2pdf and udf2docx. Each run is its own process, measured by GNU time and held to
# 8 GB of address space, so that a fault cannot take the machine's memory. Given several build
# folders (a baseline first), every case runs in each of them in turn, in the same run.
#   bench/udf/udf_buyuk.sh [BUILD_DIR...]      (files go to ${TMPDIR:-/tmp}/dorvelin-buyuk)
set -uo pipefail
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || set -- build
D=${TMPDIR:-/tmp}/dorvelin-buyuk
mkdir -p "$D"
olc() {  # label, command...
  local etiket=$1 cikti
  shift
  cikti=$( (ulimit -v 8000000; /usr/bin/time -f "%M KB %e s" "$@" 2>&1 >"$D/cikti") | tail -1)
  printf '  %-28s %s\n' "$etiket" "$cikti"
  grep -E '⚠|⛔|^hata' "$D/cikti" | head -1 | cut -c1-110 | sed 's/^/      /'
}
ad() { basename "$(dirname "$(realpath "$1")")"; }  # the checkout a build folder belongs to
donustur() {  # build, mode, file
  local k
  k=$D/$2-$(basename "$3" .udf)
  rm -rf "$k" && mkdir -p "$k" && cp "$3" "$k/"
  olc "$2 ($(ad "$1"))" "$1/dorvelin" "$2" "$k/$(basename "$3")"
  rm -rf "$k"
}
uret=$1/bench/udf/udf_buyuk
for durum in "belge 10" "belge 100" "belge 500" "metin 10" "metin 100" "metin 500" \
  "bolunmus 100" "oznitelik 100" "oznitelik 500" "cogaltma 1000" "agac 300" "sisme 3000"; do
  read -r tur mb <<<"$durum"
  f=$D/$tur-$mb.udf
  [ -f "$f" ] || "$uret" uret "$tur" "$mb" "$f" >/dev/null
  echo "$tur $mb MB ($(du -k "$f" | cut -f1) KB on disk)"
  for b in "$@"; do olc "udf_oku ($(ad "$b"))" "$b/bench/udf/udf_buyuk" oku "$f"; done
  # udf2pdf of the big ordinary documents would lay out 20,000 pages before its page budget.
  if [ "$tur" != belge ] || [ "$mb" -le 10 ]; then
    for b in "$@"; do donustur "$b" udf2pdf "$f"; done
  fi
  for b in "$@"; do donustur "$b" udf2docx "$f"; done
done
