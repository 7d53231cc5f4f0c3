#!/usr/bin/env bash
# The Word reader of this checkout against that of another source tree (the previous commit,
# say) on every corpus DOCX, in the same run: the KorpusOku benchmark of docx_bench, this
# file's copy built in both trees, the two runs taking turns; then docx2udf as whole
# processes per file (hyperfine, the two programs interleaved). Reports the in-process ratio
# (this build's time over the other's) of each round and their median, and per file the
# whole-process ratio, their geometric mean and the slowest file.
#   bench/word/okuma_hizi.sh ÖTEKİ_KAYNAK [KORPUS_KLASÖRÜ]   TUR=n rounds (5), RUNS=n runs (10)
# The other tree, e.g.: mkdir /tmp/taban && git archive HEAD~1 | tar -x -C /tmp/taban
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
oteki=$(cd "$1" && pwd)
korpus=$(cd "${2:-$kok/../shared/corpus/docx}" && pwd)
TUR=${TUR:-5}
RUNS=${RUNS:-10}
cp "$kok/bench/word/docx_bench.cpp" "$oteki/bench/word/docx_bench.cpp"
for agac in "$kok" "$oteki"; do
  (cd "$agac" && cmake --preset normal >/dev/null && cmake --build build -j4 --target docx_bench dorvelin >/dev/null)
done
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
for ((t = 1; t <= TUR; t++)); do
  for agac in "$kok" "$oteki"; do
    DORVELIN_KORPUS=$korpus "$agac/build/bench/word/docx_bench" --benchmark_filter=KorpusOku \
      --benchmark_min_time=2 --benchmark_format=json >"$is/$(basename "$agac")_$t.json" 2>/dev/null
  done
done
mkdir "$is/tek"
for kaynak in "$korpus"/*.docx; do
  ad=$(basename "$kaynak" .docx)
  mkdir -p "$is/tek/$ad"
  cp "$kaynak" "$is/tek/$ad/"
  hyperfine -N -i --style none --warmup 2 --runs "$RUNS" --export-json "$is/tek/$ad.json" \
    --prepare "rm -rf '$is/tek/$ad/UDF DOSYALAR'" \
    -n bu "$kok/build/dorvelin docx2udf $is/tek/$ad" \
    -n oteki "$oteki/build/dorvelin docx2udf $is/tek/$ad" >/dev/null 2>&1 || true
done
/usr/bin/python3 - "$is" "$(basename "$kok")" "$(basename "$oteki")" "$TUR" <<'PY'
import glob, json, math, os, statistics, sys
is_, bu, oteki, tur = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def sure(ad, t):
    b = json.load(open(os.path.join(is_, "%s_%d.json" % (ad, t))))["benchmarks"][0]
    return b["real_time"]
oranlar = []
print("| tur | öteki (ms) | bu (ms) | oran |")
print("|---:|---:|---:|---:|")
for t in range(1, tur + 1):
    a, b = sure(oteki, t), sure(bu, t)
    oranlar.append(b / a)
    print("| %d | %.1f | %.1f | %.3f |" % (t, a, b, b / a))
print()
print("süreç içinde, bütün korpus: ortanca oran %.3f×" % statistics.median(oranlar))
satirlar = []
for yol in sorted(glob.glob(os.path.join(is_, "tek", "*.json"))):
    try:
        r = {x["command"]: x["median"] * 1000 for x in json.load(open(yol))["results"]}
    except ValueError:
        continue
    satirlar.append((os.path.basename(yol)[:-5], r["bu"], r["oteki"]))
print()
print("| dosya | öteki (ms) | bu (ms) | oran |")
print("|---|---:|---:|---:|")
for ad, b, a in satirlar:
    print("| %s | %.1f | %.1f | %.3f |" % (ad, a, b, b / a))
oran = [b / a for _, b, a in satirlar]
enk = max(satirlar, key=lambda s: s[1] / s[2])
print()
print("süreç başına, dosya %d: geometrik ortalama %.3f×, en yavaşlayan %.3f× (%s)"
      % (len(oran), math.exp(sum(map(math.log, oran)) / len(oran)), enk[1] / enk[2], enk[0]))
PY
