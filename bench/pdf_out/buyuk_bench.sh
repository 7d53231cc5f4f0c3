#!/usr/bin/env bash
# udf2pdf time per character and peak memory on one paragraph of 10^3 to 10^7 characters,
# spaced words and one unbreakable word: each case in a process of its own (buyuk_bench.cpp).
# "net" takes off what a file of 100 characters costs (fonts, the PDF's frame, reading).
#   bench/pdf_out/buyuk_bench.sh            PY=/usr/bin/python3
set -euo pipefail
source "$(dirname "$0")/ortam.sh" buyuk_bench

for tur in bosluklu kelime; do
  for n in 100 1000 10000 100000 1000000 10000000; do
    /usr/bin/time -f %M -o "$IS/$tur$n.rss" "$KOK/build/bench/pdf_out/buyuk_bench" \
      --benchmark_filter="^udf2pdf/$tur/$n\$" --benchmark_min_time=0.5 \
      --benchmark_format=json --benchmark_out="$IS/$tur$n.json" >/dev/null 2>&1
  done
done

IS="$IS" "$PY" - <<'PYEOF'
import json, os
d = os.environ["IS"]
def t(tur, n): return json.load(open(f"{d}/{tur}{n}.json"))["benchmarks"][0]["real_time"] / 1000
def mb(tur, n): return int(open(f"{d}/{tur}{n}.rss").read().split()[-1]) / 1024
print("| text | characters | time (s) | µs / character | net µs / character | peak RSS (MB) |")
print("|---|---|---|---|---|---|")
for tur in ("bosluklu", "kelime"):
    ad = {"bosluklu": "spaced words", "kelime": "one word"}[tur]
    tabanlik = t(tur, 100)
    net = []
    for n in (100, 1000, 10000, 100000, 1000000, 10000000):
        s = t(tur, n)
        satir = "| %s | %d | %.4f | %.3f | " % (ad, n, s, 1e6 * s / n)
        if n > 100:
            net.append(1e6 * (s - tabanlik) / (n - 100))
            satir += "%.3f" % net[-1]
        print(satir + " | %.1f |" % mb(tur, n))
    print("%s: net time per character, largest / smallest over 10^3 to 10^7: %.2f×"
          % (ad, max(net) / min(net)))
PYEOF
