#!/usr/bin/env bash
# docx2udf against python-docx reading the same file, whole processes, on every corpus DOCX
# that python-docx opens, all in the same run (hyperfine). Reports each file's ratio, the
# smallest one and the program's start-up on an empty folder.
#   bench/word/korpus_bench.sh [KORPUS_KLASÖRÜ]     RUNS=n sets the runs per command (default 5)
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
korpus=${1:-$kok/../shared/corpus/docx}
cmake -S "$kok" -B "$kok/build" >/dev/null
cmake --build "$kok/build" -j"$(nproc)" --target dorvelin >/dev/null
program=$kok/build/dorvelin
capa=${ANCHORS:-$kok/../shared/bench-anchors}
RUNS=${RUNS:-5}
PY=/usr/bin/python3
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
cp "$capa"/read_docx.py "$capa"/anchorlib.py "$is"/
mkdir "$is/bos"
hyperfine -N --style none --warmup 3 --runs 20 --export-json "$is/bos.json" \
  "$program docx2udf $is/bos" >/dev/null

sure() {  # one whole-process run, in milliseconds, as hyperfine's JSON for one command
  local bas son
  bas=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  son=$(date +%s%N)
  echo "$(( (son - bas) / 1000 ))"
}
for kaynak in "$korpus"/*.docx; do
  ad=$(basename "$kaynak" .docx)
  "$PY" "$is/read_docx.py" "$kaynak" >/dev/null 2>&1 || continue  # python-docx cannot open it
  mkdir -p "$is/$ad"
  cp "$kaynak" "$is/$ad/"
  py_us=$(sure "$PY" "$is/read_docx.py" "$kaynak")
  if (( py_us > 5000000 )); then
    # python-docx needs minutes on the largest files: one run of each is enough there.
    rm -rf "$is/$ad/UDF DOSYALAR"
    biz_us=$(sure "$program" docx2udf "$is/$ad")
    printf '{"results":[{"command":"dorvelin","mean":%s},{"command":"python-docx","mean":%s}],"tek":1}\n' \
      "$(echo "scale=6; $biz_us/1000000" | bc)" "$(echo "scale=6; $py_us/1000000" | bc)" >"$is/$ad.json"
    continue
  fi
  hyperfine -N --style none --warmup 1 --runs "$RUNS" --export-json "$is/$ad.json" \
    --prepare "rm -rf '$is/$ad/UDF DOSYALAR'" \
    -n dorvelin "$program docx2udf $is/$ad" \
    -n python-docx "$PY $is/read_docx.py $kaynak" >/dev/null 2>&1
done

$PY - "$is" <<'PY'
import glob, json, math, os, sys
satirlar = []
bos = json.load(open(os.path.join(sys.argv[1], "bos.json")))["results"][0]["mean"] * 1000
for yol in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    if os.path.basename(yol) == "bos.json":
        continue
    j = json.load(open(yol))
    r = {x["command"]: x["mean"] * 1000 for x in j["results"]}
    satirlar.append((os.path.basename(yol)[:-5], r["dorvelin"], r["python-docx"], "tek" in j))
print("| dosya | python-docx (ms) | dorvelin (ms) | oran |")
print("|---|---:|---:|---:|")
for ad, biz, onlar, tek in satirlar:
    print("| %s%s | %.1f | %.1f | %.1f× |" % (ad, " (tek koşu)" if tek else "", onlar, biz, onlar / biz))
oran = [o / b for _, b, o, _ in satirlar]
enk = min(satirlar, key=lambda s: s[2] / s[1])
print()
print("dosya %d; en küçük oran %.1f× (%s), geometrik ortalama %.1f×; boş klasörde başlangıç %.1f ms"
      % (len(oran), min(oran), enk[0], math.exp(sum(map(math.log, oran)) / len(oran)), bos))
PY
