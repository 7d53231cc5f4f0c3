#!/usr/bin/env bash
# The program's start-up as a whole process: empty runs (a mode over an empty folder) against
# yalin_program, which links Pango, cairo and libzip and does nothing, in the same run
# (hyperfine, medians). Prints how many libraries each maps.
#   bench/program/baslangic_bench.sh        RUNS=n sets the runs per command (default 50)
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$kok" -B "$kok/build" >/dev/null
cmake --build "$kok/build" -j"$(nproc)" --target dorvelin yalin_program >/dev/null
program=$kok/build/dorvelin
yalin=$kok/build/bench/program/yalin_program
RUNS=${RUNS:-50}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
mkdir "$is/bos"

hyperfine -N --style basic --warmup 5 --runs "$RUNS" --export-json "$is/b.json" \
  -n "dorvelin udf2pdf boş klasör" "$program udf2pdf $is/bos" \
  -n "dorvelin pdf2udf boş klasör" "$program pdf2udf $is/bos" \
  -n "yalın program (pango, cairo, libzip)" "$yalin" >/dev/null

echo "kütüphaneler: dorvelin $(ldd "$program" | wc -l), yalın program $(ldd "$yalin" | wc -l);" \
     "dorvelin'de Qt: $(ldd "$program" | grep -ci qt), Poppler: $(ldd "$program" | grep -ci poppler), Pango: $(ldd "$program" | grep -ci pango)"
python3 - "$is/b.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
taban = r[-1]["median"]
for x in r:
    print("%-40s medyan %6.1f ms   yalın programa oran %.2f×" % (x["command"], x["median"] * 1000, x["median"] / taban))
PY
