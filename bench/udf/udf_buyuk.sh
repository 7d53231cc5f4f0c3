#!/usr/bin/env bash
# Peak memory (KB) and time of reading large and hostile UDF files: udf_oku alone, and the
# whole program's udf2pdf and udf2docx. Each run is its own process, measured by GNU time; a
# run is held to 8 GB of address space so that a fault cannot take the machine's memory.
#   bench/udf/udf_buyuk.sh [BUILD_DIR]      (files go to ${TMPDIR:-/tmp}/dorvelin-buyuk)
set -uo pipefail
cd "$(dirname "$0")/../.."
B=${1:-build}
D=${TMPDIR:-/tmp}/dorvelin-buyuk
mkdir -p "$D"
olc() {  # label, command...
  local etiket=$1 cikti
  shift
  cikti=$( (ulimit -v 8000000; /usr/bin/time -f "%M KB %e s" "$@" 2>&1 >"$D/cikti") | tail -1)
  printf '%-28s %s\n' "$etiket" "$cikti"
  grep -E '⚠|⛔|^hata' "$D/cikti" | head -1 | sed 's/^/    /' 
}
donustur() {  # mode, file
  local k; k=$(dirname "$2")/$1-$(basename "$2" .udf); rm -rf "$k"; mkdir -p "$k"
  cp "$2" "$k/"
  olc "  $1" "$B/dorvelin" "$1" "$k/$(basename "$2")"
  rm -rf "$k"
}
for durum in "belge 10" "belge 100" "belge 500" "metin 10" "metin 100" "metin 500" \
             "bolunmus 100" "oznitelik 100" "oznitelik 500" "cogaltma 1000" "sisme 3000"; do
  set -- $durum
  f=$D/$1-$2.udf
  [ -f "$f" ] || "$B/bench/udf/udf_buyuk" uret "$1" "$2" "$f" >/dev/null
  echo "$1 $2 MB ($(du -k "$f" | cut -f1) KB on disk)"
  olc "  udf_oku" "$B/bench/udf/udf_buyuk" oku "$f"
  # udf2pdf of the big ordinary documents would lay out 20,000 pages before its page budget.
  if [ "$1" != belge ] || [ "$2" -le 10 ]; then donustur udf2pdf "$f"; fi
  donustur udf2docx "$f"
done
