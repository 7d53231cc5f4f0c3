#!/usr/bin/env bash
# Whole batches on all cores against the same batch held to one core (`taskset -c 0`), in the
# same run: 200 one-page UDFs to PDF (court text only, and with an emoji in every paragraph,
# which needs the fallback fonts) and a folder of 20 multi-page PDFs to UDF. Prints median wall
# time, the speed-up against the number of cores, peak memory, and whether the two logs are byte
# for byte the same. Peak memory is that of the largest process: a batch of PDFs runs in worker
# processes, one per worker, each at most one file's peak.
#   bench/toplu/toplu_bench.sh [BUILD]      RUNS=3 by default
set -euo pipefail
build=${1:-build}
RUNS=${RUNS:-3}
program=$(realpath "$build/dorvelin")
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
cekirdek=$(nproc)

# Fonts as on a Windows machine, so that udf2pdf measures the real family.
mkdir -p "$is/windir/Fonts"
for yuz in Regular:arial Bold:arialbd Italic:ariali BoldItalic:arialbi; do
  cp "/usr/share/fonts/truetype/liberation2/LiberationSans-${yuz%%:*}.ttf" \
    "$is/windir/Fonts/${yuz##*:}.ttf"
done
export WINDIR=$is/windir

"$build/bench/toplu/toplu_uret" "$is/udf" 200 sade
"$build/bench/toplu/toplu_uret" "$is/udf-emoji" 200
mkdir -p "$is/pdf"
for i in $(seq -w 1 10); do
  "$build/bench/pdf_in/pdf_uret" metin 8 "$is/pdf/metin-$i.pdf"
  "$build/bench/pdf_in/pdf_uret" tarama 8 "$is/pdf/tarama-$i.pdf"
done

orta() { sort -g | sed -n "$(((RUNS + 1) / 2))p"; }

# olc KIND FOLDER [PREFIX...]: median wall seconds, CPU seconds and peak MB over RUNS runs, each
# starting without outputs; the log of the last run is kept as $is/son.log.
olc() {
  local tur=$1 klasor=$2; shift 2
  local t=() c=() m=()
  for ((r = 0; r < RUNS; r++)); do
    find "$klasor" -maxdepth 1 -name '* DOSYALAR' -exec rm -rf {} +
    /usr/bin/time -f "%e %U %S %M" -o "$is/time" "$@" "$program" "$tur" "$klasor" >"$is/son.log"
    read -r s u y k <"$is/time"
    t+=("$s"); c+=("$(echo "$u + $y" | bc)"); m+=("$((k / 1024))")
  done
  echo "$(printf '%s\n' "${t[@]}" | orta) $(printf '%s\n' "${c[@]}" | orta) $(printf '%s\n' "${m[@]}" | orta)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| batch | cores | 1 core s | all cores s | speed-up | speed-up / cores | CPU s 1 core / all | peak MB 1 core / all | logs |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
for is_ in "udf2pdf:udf:200 one-page UDFs" "udf2pdf:udf-emoji:200 one-page UDFs, emoji" \
  "pdf2udf:pdf:20 PDFs of 8 pages"; do
  IFS=: read -r tur klasor ad <<<"$is_"
  read -r t1 c1 m1 < <(olc "$tur" "$is/$klasor" taskset -c 0)
  cp "$is/son.log" "$is/bir.log"
  read -r tn cn mn < <(olc "$tur" "$is/$klasor")
  if cmp -s "$is/bir.log" "$is/son.log"; then ayni="identical"; else ayni="DIFFER"; fi
  [[ $klasor == udf ]] && { sade_bir=$t1; sade_hepsi=$tn; }
  printf '| %s | %d | %.2f | %.2f | %.1f× | %.2f | %.1f / %.1f | %d / %d | %s |\n' "$ad" \
    "$cekirdek" "$t1" "$tn" "$(echo "$t1 / $tn" | bc -l)" "$(echo "$t1 / $tn / $cekirdek" | bc -l)" \
    "$c1" "$cn" "$m1" "$mn" "$ayni"
done

# What the machine itself gives: the court-text batch split into one folder per core, each
# converted by a program held to its own core, all at once. No lock, cache or memory of one
# process is shared, so this is the ceiling for a run on all cores (the cores of a virtual
# machine seldom give their number).
for ((k = 0; k < cekirdek; k++)); do mkdir -p "$is/parca/$k"; done
i=0
for f in "$is"/udf/*.udf; do cp "$f" "$is/parca/$((i % cekirdek))/"; i=$((i + 1)); done
tavan=()
for ((r = 0; r < RUNS; r++)); do
  find "$is/parca" -name '* DOSYALAR' -exec rm -rf {} +
  bas=$(date +%s.%N)
  for ((k = 0; k < cekirdek; k++)); do taskset -c "$k" "$program" udf2pdf "$is/parca/$k" >/dev/null & done
  wait
  tavan+=("$(echo "$(date +%s.%N) - $bas" | bc)")
done
tp=$(printf '%s\n' "${tavan[@]}" | orta)
echo
printf 'ceiling: the court-text batch as %d programs of one core each, at once: %.2f s, %.1f× the one-core run; the run on all cores reaches %.0f%% of it\n' \
  "$cekirdek" "$tp" "$(echo "$sade_bir / $tp" | bc -l)" "$(echo "100 * $tp / $sade_hepsi" | bc -l)"

