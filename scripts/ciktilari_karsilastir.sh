#!/usr/bin/env bash
# Usage: scripts/ciktilari_karsilastir.sh ESKI_PROGRAM YENI_PROGRAM [ÇALIŞMA_KLASÖRÜ]
# Runs every mode of both programs on examples/ and the corpus (../shared/corpus beside the
# checkout, or DORVELIN_KORPUS) and compares their logs and outputs byte for
# byte (PDF dates and ZIP times aside): what a change that must not change behaviour shows.
set -uo pipefail
eski=$(realpath "$1"); yeni=$(realpath "$2"); w=${3:-$(mktemp -d)}
kok=$(cd "$(dirname "$0")/.." && pwd)
korpus=${DORVELIN_KORPUS:-$kok/../shared/corpus}
rm -rf "$w"; mkdir -p "$w/girdi"
cp "$kok"/examples/* "$w/girdi/"
mkdir -p "$w/girdi/korpus_docx" "$w/girdi/korpus_pdf"
cp "$korpus"/docx/* "$w/girdi/korpus_docx/" 2>/dev/null || true
cp "$korpus"/pdf/* "$w/girdi/korpus_pdf/" 2>/dev/null || true
# UDF inputs from the old program's docx2udf, so both sides read the same files.
mkdir -p "$w/udfler"; cp "$w"/girdi/*.udf "$w/udfler/"
"$eski" docx2udf -q -o "$w/udfler/k" "$w/girdi/korpus_docx" "$w/girdi/dilekce.docx" >/dev/null 2>&1
for taraf in eski yeni; do
  p=$eski; [[ $taraf == yeni ]] && p=$yeni
  o=$w/$taraf; mkdir -p "$o"
  "$p" docx2udf -j 8 -o "$o/docx2udf" "$w/girdi/korpus_docx" "$w/girdi/dilekce.docx" >"$o/log.docx2udf" 2>&1
  "$p" udf2pdf -j 8 -o "$o/udf2pdf" "$w/udfler" >"$o/log.udf2pdf" 2>&1
  "$p" udf2docx -j 8 -o "$w/$taraf/udf2docx" "$w/udfler" >"$o/log.udf2docx" 2>&1
  "$p" pdf2udf -j 8 -o "$o/pdf2udf" "$w/girdi/korpus_pdf" "$w/girdi"/*.pdf >"$o/log.pdf2udf" 2>&1
  "$p" pdf2udf --metin -j 8 -o "$o/pdf2udf_metin" "$w/girdi/korpus_pdf" "$w/girdi"/*.pdf >"$o/log.pdf2udf_metin" 2>&1
  for f in "$o"/log.*; do sed -E -i 's/[0-9]+([.,][0-9]+)? ?(ms|sn|s|dk)\b/T/g' "$f"; sort -o "$f" "$f"; done
done
fark=0
for f in $(cd "$w/eski" && find . -type f | sort); do
  a=$w/eski/$f; b=$w/yeni/$f
  if [[ ! -f $b ]]; then echo "YOK: $f"; fark=1; continue; fi
  case $f in
    *.pdf) cmp -s <(sed -E '/CreationDate|ModDate/d' "$a") <(sed -E '/CreationDate|ModDate/d' "$b") ;;
    *.udf|*.docx) python3 -c 'import sys,zipfile
a,b=(zipfile.ZipFile(x) for x in sys.argv[1:])
sys.exit(0 if sorted(a.namelist())==sorted(b.namelist()) and all(a.read(n)==b.read(n) for n in a.namelist()) else 1)' "$a" "$b" ;;
    *) cmp -s "$a" "$b" ;;
  esac || { echo "FARKLI: $f"; fark=1; }
done
for f in $(cd "$w/yeni" && find . -type f | sort); do [[ -f $w/eski/$f ]] || { echo "FAZLA: $f"; fark=1; }; done
n=$(cd "$w/eski" && find . -type f | wc -l)
[[ $fark == 0 ]] && echo "AYNI: $n dosya" || echo "FARK VAR ($n dosya)"
