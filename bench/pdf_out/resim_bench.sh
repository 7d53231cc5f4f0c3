#!/usr/bin/env bash
# udf2pdf time and peak memory on documents of huge pictures, each case in a process of its
# own (resim_bench.cpp).
#   bench/pdf_out/resim_bench.sh            PY=/usr/bin/python3
set -euo pipefail
source "$(dirname "$0")/ortam.sh" resim_bench

DURUMLAR="png/1 png/8 png/24 uzun sayfa/20 sayfa/1000"
for d in $DURUMLAR; do
  ad=${d//\//_}
  /usr/bin/time -f %M -o "$IS/$ad.rss" "$KOK/build/bench/pdf_out/resim_bench" \
    --benchmark_filter="^udf2pdf/$d\$" --benchmark_min_time=0.01 \
    --benchmark_format=json --benchmark_out="$IS/$ad.json" >/dev/null 2>&1
done

IS="$IS" DURUMLAR="$DURUMLAR" "$PY" - <<'PYEOF'
import json, os
d = os.environ["IS"]
print("| case | time (s) | s / picture | peak RSS (MB) |")
print("|---|---|---|---|")
for durum in os.environ["DURUMLAR"].split():
    ad = durum.replace("/", "_")
    b = json.load(open(f"{d}/{ad}.json"))["benchmarks"][0]
    mb = int(open(f"{d}/{ad}.rss").read().split()[-1]) / 1024
    print("| %s | %.2f | %.3f | %.0f |" % (durum, b["real_time"] / 1000, b["s_resim"], mb))
PYEOF
