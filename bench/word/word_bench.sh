#!/usr/bin/env bash
# udf2docx and docx2udf as whole processes on generated documents of 1, 10 and 100 pages,
# against python-docx writing and reading the same content, all in the same run (hyperfine).
#   bench/word/word_bench.sh        RUNS=n sets the runs per command (default 10)
# The documents come from the performance anchors' generator: python-docx writes the model
# as DOCX (the input of both readers); our docx2udf makes the UDF input of udf2docx from it.
# The program's empty run is measured too, as the start-up under every figure.
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$kok" -B "$kok/build" >/dev/null
cmake --build "$kok/build" -j"$(nproc)" --target dorvelin >/dev/null
program=$kok/build/dorvelin
capa=${ANCHORS:-$kok/../shared/bench-anchors}
RUNS=${RUNS:-10}
PY=/usr/bin/python3
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
cp "$capa"/docmodel.py "$capa"/write_docx.py "$capa"/read_docx.py "$capa"/anchorlib.py "$is"/
cd "$is"

# The program's start-up alone, as a floor under every whole-process figure below.
mkdir bos
hyperfine -N --style basic --warmup 3 --runs "$RUNS" --export-json bos.json \
  -n "dorvelin boş klasör" "$program udf2docx bos" >/dev/null

for p in 1 10 100; do
  $PY docmodel.py --pages "$p" --out "m$p.pkl" >/dev/null
  $PY write_docx.py "m$p.pkl" "d$p.docx"
  mkdir -p "oku$p" "yaz$p"
  cp "d$p.docx" "oku$p/"
  "$program" docx2udf "oku$p" >/dev/null
  mv "oku$p/UDF DOSYALAR/d$p.udf" "yaz$p/"
  rm -rf "oku$p/UDF DOSYALAR"
  hyperfine -N --style basic --warmup 2 --runs "$RUNS" --export-json "yaz$p.json" \
    --prepare "rm -rf 'yaz$p/WORD DOSYALAR'" \
    -n "dorvelin udf2docx $p" "$program udf2docx yaz$p" \
    -n "python-docx yazma $p" "$PY write_docx.py m$p.pkl cikti$p.docx" >/dev/null
  hyperfine -N --style basic --warmup 2 --runs "$RUNS" --export-json "oku$p.json" \
    --prepare "rm -rf 'oku$p/UDF DOSYALAR'" \
    -n "dorvelin docx2udf $p" "$program docx2udf oku$p" \
    -n "python-docx okuma $p" "$PY read_docx.py d$p.docx" >/dev/null
done

$PY - <<'PY'
import json
bos = [r["mean"] * 1000 for r in json.load(open("bos.json"))["results"]]
print("Boş klasör (yalnız başlangıç): dorvelin %.1f ms" % bos[0])
print()
print("| iş | sayfa | python-docx (ms) | dorvelin (ms) | oran | ms/sayfa, başlangıç hariç |")
print("|---|---:|---:|---:|---:|---:|")
for is_ in ("yaz", "oku"):
    for p in (1, 10, 100):
        r = json.load(open("%s%d.json" % (is_, p)))["results"]
        biz, onlar = (x["mean"] * 1000 for x in r)
        ad = "udf2docx / yazma" if is_ == "yaz" else "docx2udf / okuma"
        print("| %s | %d | %.1f | %.1f ± %.1f | %.0f× | %.2f |" % (
            ad, p, onlar, biz, r[0]["stddev"] * 1000, onlar / biz, (biz - bos[0]) / p))
PY
