#!/usr/bin/env bash
# The editable road of pdf2udf in one run: the round trip of petitions of 2, 5 and 20 pages built in
# code (udf2pdf, then pdf2udf --metin; shares of words, paragraph boundaries, alignments,
# formatted segments and table cells that come back, the signature picture, the sizes and the
# in-process times against the page-image road and pdftotext -layout), then the whole programs
# on the same PDFs: `dorvelin pdf2udf --metin`, `dorvelin pdf2udf` and `pdftotext -layout`,
# median wall time of RUNS runs each.
#   bench/pdf_in/metin_yolu_bench.sh [BUILD]      RUNS=5 by default
set -euo pipefail
build=${1:-build}
RUNS=${RUNS:-5}
program="$build/dorvelin"
olcum="$build/bench/pdf_in/metin_yolu_olcum"
klasor=$(dirname "$(mktemp -u)")/metin_yolu_olcum
is=$(mktemp -d)
trap 'rm -rf "$is" "$klasor"' EXIT

KEEP=1 "$olcum" 2 5 20

# Median wall milliseconds of a command over RUNS runs; $temizle (if set) runs untimed before each.
olc() {
  local t=()
  for ((i = 0; i < RUNS; i++)); do
    [[ -n "${temizle:-}" ]] && eval "$temizle"
    local bas=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t+=("$((($(date +%s%N) - bas) / 1000000))")
  done
  printf '%s\n' "${t[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p"
}

echo "| pages | pdf2udf --metin ms | pdf2udf ms | pdftotext -layout ms | vs page road | vs pdftotext |"
echo "|---:|---:|---:|---:|---:|---:|"
for n in 2 5 20; do
  mkdir -p "$is/$n"
  cp "$klasor/dilekce$n.pdf" "$is/$n/"
  # An existing target would be skipped: each run starts without one.
  temizle="rm -rf '$is/$n/UDF DOSYALAR'"
  m=$(olc "$program" pdf2udf --metin "$is/$n")
  r=$(olc "$program" pdf2udf "$is/$n")
  temizle=
  p=$(olc pdftotext -layout "$is/$n/dilekce$n.pdf" "$is/$n/metin.txt")
  printf '| %d | %d | %d | %d | %.1f× | %.2f× |\n' "$n" "$m" "$r" "$p" \
    "$(echo "$r / $m" | bc -l)" "$(echo "$m / $p" | bc -l)"
done
