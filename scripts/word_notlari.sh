#!/usr/bin/env bash
# Whether the words of every footnote and endnote that a corpus DOCX's body refers to reach
# its UDF, in reference order: footnotes by their first references, then endnotes. The notes'
# words are read from word/footnotes.xml and word/endnotes.xml (each w:t, hidden or not, tabs
# and breaks as blanks, the note's own mark as Word numbers it: 1, 2, 3 and i, ii, iii);
# those of all notes together must stand in the UDF's document text in that order (a
# matching subsequence of its words).
# Prints per file the notes, their words and how many reached the UDF; fails when one is lost.
#   scripts/word_notlari.sh [PROGRAM] [KORPUS_KLASÖRÜ]
# Development tool.
set -euo pipefail
kok=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$kok/build/dorvelin}
korpus=${2:-$kok/../shared/corpus/docx}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
for kaynak in "$korpus"/*.docx; do
  if unzip -p "$kaynak" word/document.xml 2>/dev/null | grep -qE 'footnoteReference|endnoteReference'; then
    cp "$kaynak" "$is/"
  fi
done
timeout 600 "$program" docx2udf "$is" >"$is/log.txt" 2>&1 || true
/usr/bin/python3 - "$is" <<'PY'
import difflib, os, re, sys, zipfile
import xml.etree.ElementTree as ET

is_ = sys.argv[1]
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

def kelimeler(metin):
    return [k.casefold() for k in metin.split()]

def roma(n):
    s = ""
    for deger, harf in ((1000, "m"), (900, "cm"), (500, "d"), (400, "cd"), (100, "c"), (90, "xc"),
                        (50, "l"), (40, "xl"), (10, "x"), (9, "ix"), (5, "v"), (4, "iv"), (1, "i")):
        while n >= deger:
            s, n = s + harf, n - deger
    return s

def not_metni(oge, isaret):
    parcalar = []
    for d in oge.iter():
        if d.tag == W + "t" and d.text:
            parcalar.append(d.text)
        elif d.tag in (W + "footnoteRef", W + "endnoteRef"):
            # First in the note the mark stands apart from the text, as a tab follows it.
            parcalar.append(isaret + (" " if not "".join(parcalar).strip() else ""))
        elif d.tag in (W + "tab", W + "br", W + "cr") or d.tag == W + "p":
            parcalar.append(" ")
    return "".join(parcalar)

def udf_metni(yol):
    with zipfile.ZipFile(yol) as z:
        icerik = z.read("content.xml").decode("utf-8")
    return "".join(icerik.split("<![CDATA[", 1)[1].rsplit("]]>", 1)[0].split("]]]]><![CDATA[>"))

hata = 0
for dosya in sorted(os.listdir(is_)):
    if not dosya.endswith(".docx"):
        continue
    with zipfile.ZipFile(os.path.join(is_, dosya)) as z:
        adlar = z.namelist()
        govde = ET.fromstring(z.read("word/document.xml"))
        notlar = {}
        for tur in ("footnote", "endnote"):
            parca = "word/%ss.xml" % tur
            if parca in adlar:
                for n in ET.fromstring(z.read(parca)).findall(W + tur):
                    notlar.setdefault((tur, n.get(W + "id")), n)
    sira = {"footnote": [], "endnote": []}
    for ref in govde.iter():
        for tur in ("footnote", "endnote"):
            if ref.tag == W + tur + "Reference":
                anahtar = (tur, ref.get(W + "id"))
                if anahtar in notlar and anahtar not in sira[tur]:
                    sira[tur].append(anahtar)
    beklenen = []
    for tur, isaret in (("footnote", str), ("endnote", roma)):
        for i, anahtar in enumerate(sira[tur]):
            beklenen += kelimeler(not_metni(notlar[anahtar], isaret(i + 1)))
    udf = os.path.join(is_, "UDF DOSYALAR", dosya[:-5] + ".udf")
    bulunan = kelimeler(udf_metni(udf)) if os.path.exists(udf) else []
    eslesme = difflib.SequenceMatcher(None, beklenen, bulunan, autojunk=False)
    tutan = sum(b.size for b in eslesme.get_matching_blocks())
    not_sayisi = len(sira["footnote"]) + len(sira["endnote"])
    print("%-40s not %3d  kelime %5d  UDF'de %5d%s" % (
        dosya, not_sayisi, len(beklenen), tutan, "" if tutan == len(beklenen) else "  EKSİK"))
    hata |= tutan != len(beklenen)
sys.exit(hata)
PY
