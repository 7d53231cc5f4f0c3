#!/usr/bin/env bash
# udf2pdf as whole processes on generated dense court documents of 1, 10, 100 and 1,000 target
# pages, against the Python flowable engine of the performance anchors and LibreOffice
# converting the same content as DOCX (written by our udf2docx), all in the same run. Prints
# time per document, per page and peak memory; the marginal time of a page (10→100 and
# 100→1,000 pages) and its ratio to LibreOffice's; the peak memory against the PDF's size,
# and how much the peak grows per byte of PDF; the machine's load before and after. An anchor
# that is not installed (soffice, ReportLab) is left out of the table. TABAN=DIR adds an
# older build's dorvelin (with its modules beside it) to the same run, for before and after.
# BUYUK pages (10,000 unless set empty) are converted once by udf2pdf alone, for peak memory.
#   bench/pdf_out/udf2pdf_bench.sh     RUNS=10 LO_RUNS=3 PY=/usr/bin/python3 SAYFALAR="1 10 100 1000"
set -euo pipefail
cd "$(dirname "$0")/../.."
KOK=$PWD
ANKRAJ=${ANKRAJ:-$KOK/../shared/bench-anchors}
[[ -d "$ANKRAJ" ]] || { echo "bench-anchors bulunamadı: $ANKRAJ (ANKRAJ ile gösterin)" >&2; exit 1; }
PY=${PY:-/usr/bin/python3}
RUNS=${RUNS:-10}
LO_RUNS=${LO_RUNS:-3}
SAYFALAR=${SAYFALAR:-"1 10 100 1000"}
TABAN=${TABAN:-}
BUYUK=${BUYUK-10000}
LIBERATION=/usr/share/fonts/truetype/liberation2

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target dorvelin dorvelin_pdf_yaz model_udf >/dev/null
PROGRAM=$KOK/build/dorvelin
MOTORLAR="biz"
[[ -n "$TABAN" ]] && MOTORLAR="$MOTORLAR taban"
"$PY" -c "import reportlab" 2>/dev/null && MOTORLAR="$MOTORLAR py" || echo "ReportLab yok: Python motoru atlanıyor"
command -v soffice >/dev/null && MOTORLAR="$MOTORLAR lo" || echo "soffice yok: LibreOffice atlanıyor"

IS=$(mktemp -d)
trap 'rm -rf "$IS"' EXIT
cp "$ANKRAJ"/docmodel.py "$ANKRAJ"/write_pdf.py "$ANKRAJ"/anchorlib.py "$IS"/
mkdir -p "$IS/windir/Fonts"
for yuz in Regular:arial Bold:arialbd Italic:ariali BoldItalic:arialbi; do
  cp "$LIBERATION/LiberationSans-${yuz%%:*}.ttf" "$IS/windir/Fonts/${yuz##*:}.ttf"
done
export ANCHOR_FONT_DIR=$LIBERATION WINDIR=$IS/windir

cd "$IS"
cut -d' ' -f1-3 /proc/loadavg > yuk.once
for p in $SAYFALAR $BUYUK; do
  "$PY" docmodel.py --pages "$p" --out "m$p.pkl"
  "$PY" "$KOK/bench/pdf_out/model_xml.py" "m$p.pkl" "m$p.xml"
  mkdir -p "u$p" "t$p" "d$p" "lo$p"
  "$KOK/build/bench/pdf_out/model_udf" "m$p.xml" "u$p/belge$p.udf"
  cp "u$p/belge$p.udf" "t$p/"
  [[ " $BUYUK " == *" $p "* ]] && continue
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
sayfa() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
# The program's start-up alone: the same command on a folder without UDF files.
mkdir -p bos
olc "biz0" "$RUNS" "true" "'$PROGRAM' udf2pdf bos"
for p in $SAYFALAR; do
  for m in $MOTORLAR; do
    case $m in
      biz) olc "biz$p" "$RUNS" "rm -rf 'u$p/PDF DOSYALAR'" "'$PROGRAM' udf2pdf u$p"
           pdf="u$p/PDF DOSYALAR/belge$p.pdf"
           qpdf --check "$pdf" >/dev/null || echo "qpdf uyarısı: belge$p.pdf" ;;
      taban) olc "taban$p" "$RUNS" "rm -rf 't$p/PDF DOSYALAR'" "'$TABAN/dorvelin' udf2pdf t$p"
             pdf="t$p/PDF DOSYALAR/belge$p.pdf" ;;
      py) olc "py$p" "$RUNS" "true" "'$PY' write_pdf.py m$p.pkl py$p.pdf"
          pdf="py$p.pdf" ;;
      lo) olc "lo$p" "$LO_RUNS" "rm -f lo$p/*.pdf" "soffice $LO_PROFIL --headless --convert-to pdf --outdir lo$p d$p/belge$p.docx"
          pdf="lo$p/belge$p.pdf" ;;
    esac
    sayfa "$pdf" > "$m$p.pages"
    stat -c %s "$pdf" > "$m$p.bytes"
  done
done
# The largest document once, for its peak memory only.
for p in $BUYUK; do
  for m in $MOTORLAR; do
    case $m in
      biz) k=u; program=$PROGRAM ;;
      taban) k=t; program=$TABAN/dorvelin ;;
      *) continue ;;
    esac
    rm -rf "$k$p/PDF DOSYALAR"
    /usr/bin/time -f %M -o "$m$p.rss" "$program" udf2pdf -q "$k$p" >/dev/null
    sayfa "$k$p/PDF DOSYALAR/belge$p.pdf" > "$m$p.pages"
    stat -c %s "$k$p/PDF DOSYALAR/belge$p.pdf" > "$m$p.bytes"
  done
done
cut -d' ' -f1-3 /proc/loadavg > yuk.sonra

SAYFALAR="$SAYFALAR" BUYUK="$BUYUK" MOTORLAR="$MOTORLAR" CEKIRDEK=$(nproc) "$PY" - <<'PYEOF'
import json, os
ns = os.environ["SAYFALAR"].split()
bs = os.environ["BUYUK"].split()
ks = os.environ["MOTORLAR"].split()
def t(ad): return json.load(open(ad + ".json"))["results"][0]["mean"]
def sd(ad): return json.load(open(ad + ".json"))["results"][0]["stddev"] or 0.0
def sayi(ad, ek): return int(open(ad + ek).read().split()[-1])
def pg(ad): return sayi(ad, ".pages")
def bayt(ad): return sayi(ad, ".bytes")
def mb(ad): return sayi(ad, ".rss") / 1024
ad = {"biz": "udf2pdf (dorvelin)", "taban": "udf2pdf (TABAN)", "py": "Python flowable engine",
      "lo": "soffice --convert-to pdf"}
print("machine load (1, 5, 15 min) before: %s, after: %s, on %s cores"
      % (open("yuk.once").read().strip(), open("yuk.sonra").read().strip(), os.environ["CEKIRDEK"]))
print()
print("| engine | target pages | pages | time / doc (s) | time / page (ms) | PDF (MB) | peak RSS (MB) | peak / PDF |")
print("|---|---|---|---|---|---|---|---|")
for k in ks:
    for n in ns:
        a = k + n
        print("| %s | %s | %d | %.4f ± %.4f | %.2f | %.2f | %.1f | %.1f× |"
              % (ad[k], n, pg(a), t(a), sd(a), 1000 * t(a) / pg(a), bayt(a) / 2**20, mb(a),
                 mb(a) * 2**20 / bayt(a)))
print()
n1 = ns[0]
print("udf2pdf start-up alone (folder without UDF files): %.2f ± %.2f ms" % (1000 * t("biz0"), 1000 * sd("biz0")))
print("udf2pdf work for the %s-page document beyond start-up: %.2f ms" % (n1, 1000 * (t("biz" + n1) - t("biz0"))))
for k in ks[1:]:
    print("%s / udf2pdf, %s-page document: %.1f×" % (ad[k], n1, t(k + n1) / t("biz" + n1)))
def marj(k, a, b): return (t(k + b) - t(k + a)) / (pg(k + b) - pg(k + a))
def bellek(k, a, b): return (mb(k + b) - mb(k + a)) * 2**20 / (bayt(k + b) - bayt(k + a))
for a, b in zip(ns[1:], ns[2:]):
    print()
    print("marginal time per page (%s→%s pages): " % (a, b) +
          ", ".join("%s %.3f ms" % (ad[k], 1000 * marj(k, a, b)) for k in ks))
    for k in ks[1:]:
        print("  %s / udf2pdf, marginal per page: %.2f×" % (ad[k], marj(k, a, b) / marj("biz", a, b)))
    print("peak memory growth per byte of PDF (%s→%s pages): " % (a, b) +
          ", ".join("%s %.2f" % (ad[k], bellek(k, a, b)) for k in ks))
for b in bs:
    a = ns[-1]
    for k in [k for k in ks if k in ("biz", "taban")]:
        print()
        print("%s, %s pages once: PDF %.1f MB, peak RSS %.1f MB (%.1f× the PDF); peak memory "
              "growth per byte of PDF (%s→%s pages): %.2f"
              % (ad[k], pg(k + b), bayt(k + b) / 2**20, mb(k + b), mb(k + b) * 2**20 / bayt(k + b),
                 a, b, bellek(k, a, b)))
PYEOF
