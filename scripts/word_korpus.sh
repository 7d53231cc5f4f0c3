#!/usr/bin/env bash
# Converts every DOCX of the corpus with docx2udf, one process per file under a time bound,
# and checks that each converts or fails with exactly one "⚠" line, and that a converted
# file keeps the text python-docx sees in the body's paragraphs (each run's text, in order;
# hidden runs, which Word neither shows nor prints, left out).
#   scripts/word_korpus.sh [PROGRAM] [KORPUS_KLASÖRÜ]
# Development tool; needs Debian's python3-docx.
set -uo pipefail
kok=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$kok/build/dorvelin}
korpus=${2:-$kok/../shared/corpus/docx}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT

hata=0; donen=0; reddedilen=0
for kaynak in "$korpus"/*.docx; do
  ad=$(basename "$kaynak")
  klasor="$is/${ad%.*}"
  mkdir -p "$klasor"
  cp "$kaynak" "$klasor/"
  cikti=$(timeout 120 "$program" docx2udf "$klasor" 2>&1)
  durum=$?
  hedef="$klasor/UDF DOSYALAR/${ad%.*}.udf"
  if [[ $durum -ne 0 ]]; then
    echo "ÇÖKTÜ $ad: durum $durum"; hata=1; continue
  fi
  if grep -qxF "  ✔ $ad" <<<"$cikti" && [[ -s "$hedef" ]]; then
    if ! /usr/bin/python3 - "$kaynak" "$hedef" <<'PY'
import sys, zipfile
import docx

with zipfile.ZipFile(sys.argv[2]) as z:
    icerik = z.read("content.xml").decode("utf-8")
# The document text is the CDATA section of content.xml, cut in pieces where it held "]]>".
metin = "".join(icerik.split("<![CDATA[", 1)[1].rsplit("]]>", 1)[0].split("]]]]><![CDATA[>"))
metin = "".join(metin.split())
try:
    belge = docx.Document(sys.argv[1])
except Exception:
    sys.exit(0)  # python-docx cannot open it (ISO strict, for one): nothing to compare
def zincir(stil):
    # The nearest w:vanish of a style chain.
    gorulen = set()
    while stil is not None and stil.style_id not in gorulen:
        gorulen.add(stil.style_id)
        if stil.font.hidden is not None:
            return stil.font.hidden
        stil = stil.base_style
    return False

def gizli(p, r):
    # Direct formatting is absolute; each style layer that hides switches the one below.
    if r.font.spec_vanish:
        return True
    if r.font.hidden is not None:
        return r.font.hidden
    return zincir(r.style) != zincir(p.style)

konum = 0
for p in belge.paragraphs:
    for r in p.runs:
        if gizli(p, r):
            continue
        parca = "".join(r.text.split())
        if not parca:
            continue
        bulunan = metin.find(parca, konum)
        if bulunan < 0:
            print("  UDF'te yok: %r" % parca[:60])
            sys.exit(1)
        konum = bulunan + len(parca)
PY
    then
      echo "METİN EKSİK $ad"; hata=1; continue
    fi
    donen=$((donen + 1)); echo "tamam $ad"
  elif [[ $(grep -c "⚠" <<<"$cikti") -eq 1 ]] && grep -q "^  ⚠ $ad: ." <<<"$cikti" && [[ ! -e "$hedef" ]]; then
    reddedilen=$((reddedilen + 1)); echo "red   $(grep "⚠" <<<"$cikti" | sed 's/^ *//')"
  else
    echo "BEKLENMEYEN $ad:"; sed 's/^/    /' <<<"$cikti"; hata=1
  fi
done
echo "dönüştürülen $donen, açık hatayla reddedilen $reddedilen"
exit $hata
