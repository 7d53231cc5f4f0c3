#!/usr/bin/env bash
# docx2udf against python-docx reading the same file, whole processes, on every corpus DOCX
# that python-docx opens, all in the same run (hyperfine). Reports each file's ratio and the
# smallest one; yalin_komut is the same batch without the window library.
#   bench/word/korpus_bench.sh [KORPUS_KLASÖRÜ]     RUNS=n sets the runs per command (default 5)
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
korpus=${1:-/work/shared/corpus/docx}
cmake -S "$kok" -B "$kok/build" >/dev/null
cmake --build "$kok/build" -j"$(nproc)" --target dorvelin yalin_komut >/dev/null
program=$kok/build/dorvelin
yalin=$kok/build/bench/word/yalin_komut
capa=${ANCHORS:-/work/shared/bench-anchors}
RUNS=${RUNS:-5}
PY=/usr/bin/python3
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
cp "$capa"/read_docx.py "$capa"/anchorlib.py "$is"/ 2>/dev/null || cp "$capa"/read_docx.py "$is"/

for kaynak in "$korpus"/*.docx; do
  ad=$(basename "$kaynak" .docx)
  "$PY" "$is/read_docx.py" "$kaynak" >/dev/null 2>&1 || continue  # python-docx cannot open it
  mkdir -p "$is/$ad"
  cp "$kaynak" "$is/$ad/"
  hyperfine -N --style none --warmup 1 --runs "$RUNS" --export-json "$is/$ad.json" \
    --prepare "rm -rf '$is/$ad/UDF DOSYALAR'" \
    -n dorvelin "$program docx2udf $is/$ad" \
    -n python-docx "$PY $is/read_docx.py $kaynak" \
    -n yalin "$yalin docx2udf $is/$ad" >/dev/null
done

$PY - "$is" <<'PY'
import glob, json, math, os, sys
satirlar = []
for yol in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    r = {x["command"]: x["mean"] * 1000 for x in json.load(open(yol))["results"]}
    satirlar.append((os.path.basename(yol)[:-5], r["dorvelin"], r["python-docx"], r["yalin"]))
print("| dosya | python-docx (ms) | dorvelin (ms) | oran | yalın komut (ms) | oran |")
print("|---|---:|---:|---:|---:|---:|")
for ad, biz, onlar, yalin in satirlar:
    print("| %s | %.1f | %.1f | %.1f× | %.1f | %.1f× |" % (ad, onlar, biz, onlar / biz, yalin, onlar / yalin))
oran = [o / b for _, b, o, _ in satirlar]
yoran = [o / y for _, _, o, y in satirlar]
print()
print("dosya %d; dorvelin: en küçük oran %.1f×, geometrik ortalama %.1f×; yalın komut: en küçük %.1f×, ortalama %.1f×"
      % (len(oran), min(oran), math.exp(sum(map(math.log, oran)) / len(oran)),
         min(yoran), math.exp(sum(map(math.log, yoran)) / len(yoran))))
PY
