#!/usr/bin/env bash
# udf2pdf as whole processes on generated 1-, 10- and 100-page documents, against the Python
# flowable engine of the performance anchors and LibreOffice converting the same content as
# DOCX (written by our udf2docx), all in the same run. Prints time per document, per page and
# peak memory, the ratios, and the program's start-up alone against the work of a page.
#   bench/pdf_out/udf2pdf_bench.sh            RUNS=10 LO_RUNS=3 PY=/usr/bin/python3
set -euo pipefail
cd "$(dirname "$0")/../.."
KOK=$PWD
ANKRAJ=${ANKRAJ:-$KOK/../shared/bench-anchors}
[[ -d "$ANKRAJ" ]] || { echo "bench-anchors bulunamadı: $ANKRAJ (ANKRAJ ile gösterin)" >&2; exit 1; }
PY=${PY:-/usr/bin/python3}
RUNS=${RUNS:-10}
LO_RUNS=${LO_RUNS:-3}
SAYFALAR=${SAYFALAR:-"1 10 100"}
LIBERATION=/usr/share/fonts/truetype/liberation2

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target dorvelin model_udf >/dev/null
PROGRAM=$KOK/build/dorvelin

IS=$(mktemp -d)
trap 'rm -rf "$IS"' EXIT
cp "$ANKRAJ"/docmodel.py "$ANKRAJ"/write_pdf.py "$ANKRAJ"/anchorlib.py "$IS"/
mkdir -p "$IS/windir/Fonts"
for yuz in Regular:arial Bold:arialbd Italic:ariali BoldItalic:arialbi; do
  cp "$LIBERATION/LiberationSans-${yuz%%:*}.ttf" "$IS/windir/Fonts/${yuz##*:}.ttf"
done
export ANCHOR_FONT_DIR=$LIBERATION WINDIR=$IS/windir

cd "$IS"
for p in $SAYFALAR; do
  "$PY" docmodel.py --pages "$p" --out "m$p.pkl"
  "$PY" "$KOK/bench/pdf_out/model_xml.py" "m$p.pkl" "m$p.xml"
  mkdir -p "u$p" "d$p" "lo$p"
  "$KOK/build/bench/pdf_out/model_udf" "m$p.xml" "u$p/belge$p.udf"
  "$PROGRAM" udf2docx "u$p" >/dev/null
  mv "u$p/WORD DOSYALAR/belge$p.docx" "d$p/"
  rm -rf "u$p/WORD DOSYALAR"
done

LO_PROFIL="-env:UserInstallation=file://$IS/lo-profil"
olc() {  # olc NAME RUNS PREPARE COMMAND: hyperfine mean, then peak memory from GNU time
  local ad=$1 n=$2 hazirla=$3 komut=$4
  hyperfine --style none --warmup 1 --runs "$n" --prepare "$hazirla" --export-json "$ad.json" "$komut" >/dev/null
  eval "$hazirla"
  /usr/bin/time -f %M -o "$ad.rss" bash -c "$komut" >/dev/null 2>&1
}
# The program's start-up alone: the same command on a folder without UDF files.
mkdir -p bos
olc "biz0" "$RUNS" "true" "'$PROGRAM' udf2pdf bos"
for p in $SAYFALAR; do
  olc "biz$p" "$RUNS" "rm -rf 'u$p/PDF DOSYALAR'" "'$PROGRAM' udf2pdf u$p"
  olc "py$p" "$RUNS" "true" "'$PY' write_pdf.py m$p.pkl py$p.pdf"
  olc "lo$p" "$LO_RUNS" "rm -f lo$p/*.pdf" "soffice $LO_PROFIL --headless --convert-to pdf --outdir lo$p d$p/belge$p.docx"
  qpdf --check "u$p/PDF DOSYALAR/belge$p.pdf" >/dev/null || echo "qpdf uyarısı: belge$p.pdf"
  for t in "biz:u$p/PDF DOSYALAR/belge$p.pdf" "py:py$p.pdf" "lo:lo$p/belge$p.pdf"; do
    pdfinfo "${t#*:}" | awk '/^Pages:/ { print $2 }' > "${t%%:*}$p.pages"
  done
done

SAYFALAR="$SAYFALAR" "$PY" - <<'PYEOF'
import json, os
ns = os.environ["SAYFALAR"].split()
def t(ad): return json.load(open(ad + ".json"))["results"][0]["mean"]
def sd(ad): return json.load(open(ad + ".json"))["results"][0]["stddev"] or 0.0
def pg(ad): return int(open(ad + ".pages").read())
def mb(ad): return int(open(ad + ".rss").read().split()[-1]) / 1024
ad = {"biz": "udf2pdf (dorvelin)", "py": "Python flowable engine", "lo": "soffice --convert-to pdf"}
print("| engine | target pages | pages | time / doc (s) | time / page (ms) | peak RSS (MB) |")
print("|---|---|---|---|---|---|")
for k in ("biz", "py", "lo"):
    for n in ns:
        a = k + n
        print("| %s | %s | %d | %.4f ± %.4f | %.2f | %.1f |" % (ad[k], n, pg(a), t(a), sd(a), 1000 * t(a) / pg(a), mb(a)))
print()
n1 = ns[0]
print("udf2pdf start-up alone (folder without UDF files): %.2f ± %.2f ms" % (1000 * t("biz0"), 1000 * sd("biz0")))
print("udf2pdf work for the %s-page document beyond start-up: %.2f ms" % (n1, 1000 * (t("biz" + n1) - t("biz0"))))
print("LibreOffice / udf2pdf, %s-page document: %.1f×" % (n1, t("lo" + n1) / t("biz" + n1)))
print("Python engine / udf2pdf, %s-page document: %.1f×" % (n1, t("py" + n1) / t("biz" + n1)))
if len(ns) >= 3:
    a, b = ns[-2], ns[-1]
    def marj(k): return (t(k + b) - t(k + a)) / (pg(k + b) - pg(k + a))
    print("marginal time per page (%s→%s pages): udf2pdf %.2f ms, Python engine %.2f ms, LibreOffice %.2f ms"
          % (a, b, 1000 * marj("biz"), 1000 * marj("py"), 1000 * marj("lo")))
    print("Python engine / udf2pdf, marginal per page: %.1f×" % (marj("py") / marj("biz")))
    print("udf2pdf time per page, %s vs %s pages: %.2f vs %.2f ms"
          % (a, b, 1000 * t("biz" + a) / pg("biz" + a), 1000 * t("biz" + b) / pg("biz" + b)))
PYEOF
