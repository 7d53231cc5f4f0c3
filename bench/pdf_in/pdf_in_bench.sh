#!/usr/bin/env bash
# pdf2udf against pdftoppm -r 115.2 -png on the same generated PDFs in the same run: time per
# page and peak memory, for 1, 20 and 200 pages of text and of scans; then the time split of
# our reader (rendering / PNG / Base64+ZIP) and the PNG sizes against PIL's optimize mode.
#   bench/pdf_in/pdf_in_bench.sh [BUILD]      RUNS=3 by default (1 for 200 pages)
set -euo pipefail
build=${1:-build}
RUNS=${RUNS:-3}
program="$build/dorvelin"
uret="$build/bench/pdf_in/pdf_uret"
olcum="$build/bench/pdf_in/pdf_in_olcum"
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
