#!/usr/bin/env bash
# pdf2udf against pdftoppm -r 115.2 -png on the same generated PDFs in the same run: time per
# page and peak memory, for 1, 20 and 200 pages of text and of scans; then the time split of
# our reader (rendering / PNG / Base64+ZIP) and the PNG sizes against PIL's optimize mode; then
# against MuPDF (`mutool draw`, skipped where it is not installed) on one core and on all, on a
# 10-page text PDF, a 3-page scan and two PDFs of the corpus, with the PNG bytes; last the PNG
# settings per kind of page (IZGARA=0 leaves them out).
#   bench/pdf_in/pdf_in_bench.sh [BUILD]      RUNS=3 by default (1 for 200 pages), MU_RUNS=7,
#   BOLUMLER="pdftoppm mupdf" for some of the parts, KORPUS=folder of the corpus's PDFs,
#   MUTOOL=path of mutool
set -euo pipefail
build=${1:-build}
RUNS=${RUNS:-3}
program="$build/dorvelin"
uret="$build/bench/pdf_in/pdf_uret"
olcum="$build/bench/pdf_in/pdf_in_olcum"
kok=$(cd "$(dirname "$0")/../.." && pwd)
mutool=${MUTOOL:-mutool}
korpus=${KORPUS:-$kok/../shared/corpus/pdf}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT

# Median wall seconds and median peak RSS (MB) of a command over n runs; $temizle (if set) runs
# untimed before each.
olc() {
  local n=$1; shift
  local t=() m=()
  for ((i = 0; i < n; i++)); do
    [[ -n "${temizle:-}" ]] && eval "$temizle"
    /usr/bin/time -f "%e %M" -o "$is/time" "$@" >/dev/null 2>&1
    read -r s k <"$is/time"
    t+=("$s"); m+=("$((k / 1024))")
  done
  printf '%s %s\n' "$(printf '%s\n' "${t[@]}" | sort -g | sed -n "$(((n + 1) / 2))p")" \
    "$(printf '%s\n' "${m[@]}" | sort -g | sed -n "$(((n + 1) / 2))p")"
}

bolum() { [[ " ${BOLUMLER:-pdftoppm mupdf} " == *" $1 "* ]]; }

if bolum pdftoppm; then
echo "| pages | kind | pdftoppm ms/page | pdf2udf ms/page | speed-up | pdftoppm peak MB | pdf2udf peak MB | UDF MB |"
echo "|---:|---|---:|---:|---:|---:|---:|---:|"
for tur in metin tarama; do
  for n in 1 20 200; do
    pdf="$is/$tur$n/$tur$n.pdf"
    mkdir -p "$is/$tur$n" "$is/ppm"
    "$uret" "$tur" "$n" "$pdf"
    r=$RUNS; [[ $n -ge 200 ]] && r=1
    read -r tp mp < <(olc "$r" pdftoppm -r 115.2 -png "$pdf" "$is/ppm/s")
    rm -f "$is/ppm"/*
    # An existing target would be skipped: each run starts without one.
    temizle="rm -rf '$is/$tur$n/UDF DOSYALAR'"
    read -r tu mu < <(olc "$r" "$program" pdf2udf "$is/$tur$n")
    temizle=
    udf="$is/$tur$n/UDF DOSYALAR/$tur$n.udf"
    png_mb=$(echo "scale=1; $(stat -c %s "$udf") / 1048576" | bc)
    printf '| %d | %s | %.0f | %.0f | %.1f× | %d | %d | %s |\n' "$n" "$tur" \
      "$(echo "$tp * 1000 / $n" | bc -l)" "$(echo "$tu * 1000 / $n" | bc -l)" \
      "$(echo "$tp / $tu" | bc -l)" "$mp" "$mu" "$png_mb"
    rm -rf "$is/$tur$n/UDF DOSYALAR"
  done
done

echo
echo "Split on 20 pages (one thread for rendering and for PNG; pdf_oku encodes on several):"
for tur in metin tarama; do
  echo "- $tur: $("$olcum" "$is/${tur}20/${tur}20.pdf" "$is/$tur.ppm" | tr '\n' ' ')"
done

echo
echo "PNG size of page 1 against PIL optimize (same rendered pixels):"
for tur in metin tarama; do
  /usr/bin/python3 - "$is/$tur.ppm" "$tur" <<'PY'
import io, sys, time
from PIL import Image
im = Image.open(sys.argv[1]); im.load()
t = time.perf_counter(); b = io.BytesIO(); im.save(b, format="PNG", optimize=True)
print("- %s: PIL optimize %d bytes in %.0f ms" % (sys.argv[2], b.tell(), (time.perf_counter() - t) * 1000))
PY
done
fi

# Wall milliseconds of one run of a command.
bir_kez() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
orta() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }

bolum mupdf || exit 0
echo
echo "Against MuPDF: mutool draw -r 115.2 -o x%d.png (one thread) and pdf2udf, runs interleaved,"
echo "medians of ${MU_RUNS:-7}; load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
mkdir -p "$is/mu/metin10" "$is/mu/tarama3" "$is/mu/x"
"$uret" metin 10 "$is/mu/metin10/metin10.pdf"
"$uret" tarama 3 "$is/mu/tarama3/tarama3.pdf"
# The corpus's many-page report of text and tables and its two-page JPEG scan.
for k in rapor:plumber-ca-warn-report.pdf jpeg:pdfjs-issue7229.pdf; do
  if [[ -f "$korpus/${k#*:}" ]]; then
    mkdir -p "$is/mu/${k%%:*}" && cp "$korpus/${k#*:}" "$is/mu/${k%%:*}/"
  else
    echo "(korpusta yok: $korpus/${k#*:})"
  fi
done
if ! command -v "$mutool" >/dev/null; then
  echo "(mutool yok: MuPDF karşılaştırması atlandı)"
else
  echo "| PDF | pages | mutool 1 core ms | pdf2udf 1 core ms | speed-up | mutool all ms | pdf2udf all ms | speed-up | mutool PNG KB | pdf2udf PNG KB | bytes |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  for ad in metin10 tarama3 rapor jpeg; do
    [[ -d "$is/mu/$ad" ]] || continue
    pdf=$(ls "$is/mu/$ad"/*.pdf)
    m1=() b1=() mt=() bt=()
    for ((i = 0; i < ${MU_RUNS:-7}; i++)); do
      m1+=("$(bir_kez taskset -c 0 "$mutool" draw -q -r 115.2 -o "$is/mu/x/x%d.png" "$pdf")")
      b1+=("$(bir_kez taskset -c 0 "$program" pdf2udf -q --uzerine-yaz -o "$is/mu/udf" "$pdf")")
      mt+=("$(bir_kez "$mutool" draw -q -r 115.2 -o "$is/mu/x/x%d.png" "$pdf")")
      bt+=("$(bir_kez "$program" pdf2udf -q --uzerine-yaz -o "$is/mu/udf" "$pdf")")
    done
    mu_kb=$(($(cat "$is/mu/x"/*.png | wc -c) / 1024))
    rm -f "$is/mu/x"/*
    biz_kb=$(($("$olcum" "$pdf" | awk '$1 == "png_bayt" {print $2}') / 1024))
    sayfa=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    read -r a b c d < <(echo "$(orta "${m1[@]}") $(orta "${b1[@]}") $(orta "${mt[@]}") $(orta "${bt[@]}")")
    printf '| %s | %s | %d | %d | %.2f× | %d | %d | %.2f× | %d | %d | %.2f |\n' "$ad" "$sayfa" \
      "$a" "$b" "$(echo "$a / $b" | bc -l)" "$c" "$d" "$(echo "$c / $d" | bc -l)" \
      "$mu_kb" "$biz_kb" "$(echo "$biz_kb / $mu_kb" | bc -l)"
  done
  echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
fi

if [[ "${IZGARA:-1}" != 0 ]]; then
  echo
  echo "PNG settings per kind of page (one thread, one band; ms and bytes a page):"
  for ad in metin10 tarama3 rapor jpeg; do
    [[ -d "$is/mu/$ad" ]] || continue
    echo "- $ad: $("$olcum" "$(ls "$is/mu/$ad"/*.pdf)" --izgara | awk '$1 == "sayfalar" {$1 = ""; print}')"
    "$olcum" "$(ls "$is/mu/$ad"/*.pdf)" --izgara |
      awk '$1 == "izgara" {printf "    %s %s %s: %s ms %d KB\n", $2, $3, $4, $6, $8 / 1024}'
  done
fi
