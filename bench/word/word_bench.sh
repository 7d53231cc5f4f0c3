#!/usr/bin/env bash
# udf2docx and docx2udf as whole processes on generated documents of 1, 10 and 100 pages,
# against python-docx writing and reading the same content, all in the same run (hyperfine).
#   bench/word/word_bench.sh [PROGRAM]        RUNS=n sets the runs per command (default 10)
# The documents come from the performance anchors' generator: python-docx writes the model
# as DOCX (the input of both readers); our docx2udf makes the UDF input of udf2docx from it.
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$kok/build/dorvelin}")
capa=${ANCHORS:-/work/shared/bench-anchors}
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
bos = json.load(open("bos.json"))["results"][0]["mean"] * 1000
print("dorvelin, boş klasörle başlayıp bitmesi: %.1f ms" % bos)
print()
print("| iş | sayfa | dorvelin (ms) | python-docx (ms) | oran | dorvelin ms/sayfa (başlangıç hariç) |")
print("|---|---:|---:|---:|---:|---:|")
for is_ in ("yaz", "oku"):
    for p in (1, 10, 100):
        r = json.load(open("%s%d.json" % (is_, p)))["results"]
        biz, onlar = r[0]["mean"] * 1000, r[1]["mean"] * 1000
        ad = "udf2docx / yazma" if is_ == "yaz" else "docx2udf / okuma"
        print("| %s | %d | %.1f ± %.1f | %.1f | %.0f× | %.2f |" % (
            ad, p, biz, r[0]["stddev"] * 1000, onlar, onlar / biz, (biz - bos) / p))
PY
