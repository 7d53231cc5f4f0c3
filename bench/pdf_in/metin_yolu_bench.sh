#!/usr/bin/env bash
# The editable road of pdf2udf in one run: the round trip of petitions built in code (udf2pdf,
# then pdf2udf --metin; shares of words, paragraph boundaries, alignments, formatted segments and
# table cells that come back, the signature picture, the sizes and the in-process times against
# the page-image road and pdftotext -layout), then the whole programs on the same PDFs and on the
# corpus PDFs with text: `dorvelin pdf2udf --metin`, `dorvelin pdf2udf` and `pdftotext -layout`,
# median wall time of RUNS runs each, with the ratios per file and the machine's load (the
# one-minute load average over its cores) when the file's row was measured.
#   bench/pdf_in/metin_yolu_bench.sh [BUILD] [ESKI_PROGRAM]
# RUNS=5 by default; SAYFALAR="2 5 20 50" the petitions' pages; the corpus is ../shared/corpus
# beside the checkout, or DORVELIN_KORPUS (its pdf/ folder; files from which pdftotext reads at
# least 100 words and that the page-image road converts). With ESKI_PROGRAM (another build's
# dorvelin) its --metin time is measured in the same run too, and the speed-up against it.
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
eski=${2:-}
RUNS=${RUNS:-5}
SAYFALAR=${SAYFALAR:-2 5 20 50}
program="$build/dorvelin"
olcum="$build/bench/pdf_in/metin_yolu_olcum"
korpus=${DORVELIN_KORPUS:-$kok/../shared/corpus}/pdf
klasor=$(dirname "$(mktemp -u)")/metin_yolu_olcum
is=$(mktemp -d)
trap 'rm -rf "$is" "$klasor"' EXIT

# shellcheck disable=SC2086
KEEP=1 "$olcum" $SAYFALAR

# Median wall milliseconds of a command over RUNS runs; $temizle (if set) runs untimed before each.
olc() {
  local t=()
  for ((i = 0; i < RUNS; i++)); do
    [[ -n "${temizle:-}" ]] && eval "$temizle"
    local bas=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t+=("$((($(date +%s%N) - bas) / 1000000))")
  done
  printf '%s\n' "${t[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p"
}

# The files to measure, each alone in a folder of its own: the petitions, then the corpus's.
dosyalar=()
for n in $SAYFALAR; do
  mkdir -p "$is/d/dilekce$n"
  cp "$klasor/dilekce$n.pdf" "$is/d/dilekce$n/"
  dosyalar+=("$is/d/dilekce$n/dilekce$n.pdf")
done
if [[ -d "$korpus" ]]; then
  for f in "$korpus"/*.pdf; do
    ad=$(basename "$f" .pdf)
    [[ $(timeout 30 pdftotext "$f" - 2>/dev/null | wc -w) -ge 100 ]] || continue
    mkdir -p "$is/d/$ad"
    cp "$f" "$is/d/$ad/"
    timeout 120 "$program" pdf2udf -o "$is/deneme" "$is/d/$ad" >/dev/null 2>&1 &&
      [[ -f "$is/deneme/$ad.udf" ]] && dosyalar+=("$is/d/$ad/$ad.pdf") || rm -rf "$is/d/$ad"
    rm -rf "$is/deneme"
  done
fi

cekirdek=$(nproc)
baslik="| file | pages | load / cores | pdf2udf --metin ms | pdf2udf ms | pdftotext -layout ms | vs page road | vs pdftotext |"
ayrac="|---|---:|---:|---:|---:|---:|---:|---:|"
[[ -n "$eski" ]] && baslik+=" old --metin ms | speed-up |" && ayrac+="---:|---:|"
echo
echo "$baslik"
echo "$ayrac"
for pdf in "${dosyalar[@]}"; do
  d=$(dirname "$pdf")
  sayfa=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
  yuk=$(cut -d' ' -f1 /proc/loadavg)
  # An existing target would be skipped: each run starts without one.
  temizle="rm -rf '$is/o'"
  m=$(olc "$program" pdf2udf --metin -o "$is/o" "$d")
  r=$(olc "$program" pdf2udf -o "$is/o" "$d")
  [[ -n "$eski" ]] && e=$(olc "$eski" pdf2udf --metin -o "$is/o" "$d")
  temizle=
  p=$(olc pdftotext -layout "$pdf" "$is/metin.txt")
  satir=$(awk -v f="$(basename "$pdf")" -v s="$sayfa" -v y="$yuk" -v c="$cekirdek" -v m="$m" \
    -v r="$r" -v p="$p" 'BEGIN { if (m < 1) m = 1; if (p < 1) p = 1
      printf "| %s | %s | %s / %d | %d | %d | %d | %.1f× | %.2f× |", f, s, y, c, m, r, p, r / m, m / p }')
  [[ -n "$eski" ]] && satir+=$(awk -v e="$e" -v m="$m" 'BEGIN { if (m < 1) m = 1
      printf " %d | %.1f× |", e, e / m }')
  echo "$satir"
done
