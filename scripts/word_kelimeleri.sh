#!/usr/bin/env bash
# How many of the words a reader of each corpus DOCX sees reach the UDF, in order.
# LibreOffice's plain-text export (it writes list numbers and bullets as text) is the
# yardstick; the words of the UDF's document text are matched against its words as
# sequences (difflib's matching blocks), so glued or lost words both count as missing.
# LibreOffice writes the glyphs of symbol fonts (Symbol, Wingdings) as their private-use
# codes where we write the Unicode character; so of a word that holds a private-use code,
# a symbol or a Greek letter, on either side, only what comes before the first of them
# counts (punctuation left out), and a word left empty is no word. Tracked deletions (w:del, w:moveFrom) are no text
# of the document as it stands, but LibreOffice exports them; it reads a copy without them.
# Prints the share per file, the average over the files LibreOffice reads and the worst files.
#   scripts/word_kelimeleri.sh [PROGRAM] [KORPUS_KLASÖRÜ]
# LO_ONBELLEK=folder keeps LibreOffice's exports between runs (they take a minute).
# Development tool; needs Debian's libreoffice-writer.
set -euo pipefail
kok=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$kok/build/dorvelin}
korpus=${2:-/work/shared/corpus/docx}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
lo=${LO_ONBELLEK:-$is/lo}
mkdir -p "$lo" "$is/kaynak" "$is/kabul"
cp "$korpus"/*.docx "$is/kaynak/"
/usr/bin/python3 - "$is/kaynak" "$is/kabul" <<'PY'
import os, re, sys, zipfile
silinen = re.compile(r"<w:(del|moveFrom)\b[^>]*(?<!/)>.*?</w:\1>", re.S)
for ad in os.listdir(sys.argv[1]):
    kaynak, hedef = os.path.join(sys.argv[1], ad), os.path.join(sys.argv[2], ad)
    try:
        with zipfile.ZipFile(kaynak) as z, zipfile.ZipFile(hedef, "w", zipfile.ZIP_DEFLATED) as y:
            for girdi in z.infolist():
                veri = z.read(girdi.filename)
                if girdi.filename == "word/document.xml":
                    veri = silinen.sub("", veri.decode("utf-8")).encode("utf-8")
                y.writestr(girdi, veri)
    except Exception:  # no readable ZIP: LibreOffice gets the file as it is
        with open(kaynak, "rb") as f, open(hedef, "wb") as g:
            g.write(f.read())
PY

eksik=()
for kaynak in "$is"/kabul/*.docx; do
  ad=$(basename "$kaynak" .docx)
  [[ -e "$lo/$ad.txt" || -e "$lo/$ad.okunamadi" ]] || eksik+=("$kaynak")
done
if [[ ${#eksik[@]} -gt 0 ]]; then
  timeout 900 soffice --headless "-env:UserInstallation=file://$is/lo_profil" \
    --convert-to "txt:Text (encoded):UTF8" --outdir "$lo" "${eksik[@]}" >/dev/null 2>&1 || true
  for kaynak in "${eksik[@]}"; do
    ad=$(basename "$kaynak" .docx)
    [[ -e "$lo/$ad.txt" ]] || touch "$lo/$ad.okunamadi"
  done
fi

timeout 600 "$program" docx2udf "$is/kaynak" >"$is/log.txt" 2>&1 || true

/usr/bin/python3 - "$is/kaynak" "$lo" <<'PY'
import difflib, os, sys, unicodedata, zipfile

kaynak, lo = sys.argv[1], sys.argv[2]

def udf_metni(yol):
    with zipfile.ZipFile(yol) as z:
        icerik = z.read("content.xml").decode("utf-8")
    # The document text is the CDATA section, cut in pieces where it held "]]>".
    return "".join(icerik.split("<![CDATA[", 1)[1].rsplit("]]>", 1)[0].split("]]]]><![CDATA[>"))

def sembollu(c):
    return (0xE000 <= ord(c) <= 0xF8FF or 0x370 <= ord(c) <= 0x3FF
            or unicodedata.category(c)[0] == "S")

def kelimeler(metin):
    sonuc = []
    for k in metin.split():
        ilk = next((i for i, c in enumerate(k) if sembollu(c)), None)
        if ilk is not None:
            k = "".join(c for c in k[:ilk] if unicodedata.category(c)[0] != "P")
        if k:
            sonuc.append(k)
    return sonuc

satirlar = []
for dosya in sorted(os.listdir(kaynak)):
    if not dosya.endswith(".docx"):
        continue
    ad = dosya[:-5]
    txt = os.path.join(lo, ad + ".txt")
    if not os.path.exists(txt):
        continue
    with open(txt, encoding="utf-8-sig", errors="replace") as f:
        bekle = kelimeler(f.read())
    if not bekle:
        continue
    udf = os.path.join(kaynak, "UDF DOSYALAR", ad + ".udf")
    bulunan = kelimeler(udf_metni(udf)) if os.path.exists(udf) else []
    eslesme = difflib.SequenceMatcher(None, bekle, bulunan, autojunk=False)
    tutan = sum(b.size for b in eslesme.get_matching_blocks())
    satirlar.append((100.0 * tutan / len(bekle), dosya, tutan, len(bekle), os.path.exists(udf)))

for yuzde, dosya, tutan, hepsi, var in satirlar:
    print("%6.1f %%  %5d / %-5d  %s%s" % (yuzde, tutan, hepsi, dosya, "" if var else "  (UDF yok)"))
if satirlar:
    ortalama = sum(s[0] for s in satirlar) / len(satirlar)
    print()
    print("dosya %d, ortalama %.1f %%, en düşük %.1f %%, 99 %%'un altında %d, 95 %%'in altında %d"
          % (len(satirlar), ortalama, min(s[0] for s in satirlar),
             sum(s[0] < 99 for s in satirlar), sum(s[0] < 95 for s in satirlar)))
    print("en kötüler: " + ", ".join("%s %.1f %%" % (s[1], s[0]) for s in sorted(satirlar)[:5]))
PY
