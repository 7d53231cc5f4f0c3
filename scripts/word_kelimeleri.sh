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
# Hidden text (w:vanish, w:specVanish, directly or through the paragraph and character
# styles, toggled like bold) is neither shown nor printed, and LibreOffice leaves it out of
# its PDF but not of its text export; its copy has no hidden runs either. Words compare
# without regard to case: text formatted in capitals (w:caps) reaches the UDF upper-case, as
# Word draws it, and LibreOffice exports it as typed.
# Prints the share per file, the average over the files LibreOffice reads and the worst files.
#   scripts/word_kelimeleri.sh [PROGRAM] [KORPUS_KLASÖRÜ]
# LO_ONBELLEK=folder keeps LibreOffice's exports between runs (they take a minute).
# Development tool; needs Debian's libreoffice-writer.
set -euo pipefail
kok=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$kok/build/dorvelin}
korpus=${2:-$kok/../shared/corpus/docx}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
lo=${LO_ONBELLEK:-$is/lo}
mkdir -p "$lo" "$is/kaynak" "$is/kabul"
cp "$korpus"/*.docx "$is/kaynak/"
/usr/bin/python3 - "$is/kaynak" "$is/kabul" <<'PY'
import os, re, sys, zipfile
from xml.dom import minidom
silinen = re.compile(r"<w:(del|moveFrom)\b[^>]*(?<!/)>.*?</w:\1>", re.S)

def acik(oge):
    v = oge.getAttribute("w:val") if oge is not None else None
    return None if oge is None else v not in ("0", "false", "off")

def cocuk(oge, ad):
    for c in (oge.childNodes if oge is not None else []):
        if c.nodeType == c.ELEMENT_NODE and c.tagName == ad:
            return c
    return None

def gizlileri_sil(belge, stiller):
    # The runs that Word hides: direct formatting is absolute, each style layer that turns
    # w:vanish on switches what the layers below give; w:specVanish hides whatever.
    if b"anish" not in belge and b"anish" not in stiller:
        return belge
    stil = {}
    varsayilan = {"paragraph": None, "character": None}
    kok = minidom.parseString(stiller).documentElement if stiller else None
    for s in (kok.getElementsByTagName("w:style") if kok else []):
        rpr = cocuk(s, "w:rPr")
        temel = cocuk(s, "w:basedOn")
        stil.setdefault(s.getAttribute("w:styleId"),
                        (temel.getAttribute("w:val") if temel else None,
                         acik(cocuk(rpr, "w:vanish")), acik(cocuk(rpr, "w:specVanish"))))
        if s.getAttribute("w:default") in ("1", "true", "on"):
            tur = s.getAttribute("w:type")
            if tur in varsayilan and varsayilan[tur] is None:
                varsayilan[tur] = s.getAttribute("w:styleId")
    def zincir(kimlik, alan):
        gorulen = set()
        while kimlik in stil and kimlik not in gorulen:
            gorulen.add(kimlik)
            if stil[kimlik][alan] is not None:
                return stil[kimlik][alan]
            kimlik = stil[kimlik][0]
        return False
    taban = False
    if kok:
        for v in kok.getElementsByTagName("w:rPrDefault"):
            taban = bool(acik(cocuk(cocuk(v, "w:rPr"), "w:vanish")))
    dom = minidom.parseString(belge)
    for r in list(dom.getElementsByTagName("w:r")):
        p = r.parentNode
        while p is not None and getattr(p, "tagName", None) != "w:p":
            p = p.parentNode
        pstil = cocuk(cocuk(p, "w:pPr"), "w:pStyle")
        pstil = pstil.getAttribute("w:val") if pstil else None
        if pstil not in stil:
            pstil = varsayilan["paragraph"]
        rpr = cocuk(r, "w:rPr")
        rstil = cocuk(rpr, "w:rStyle")
        rstil = rstil.getAttribute("w:val") if rstil else varsayilan["character"]
        gizli = acik(cocuk(rpr, "w:vanish"))
        if gizli is None:
            gizli = taban ^ zincir(rstil, 1) ^ zincir(pstil, 1)
        if gizli or acik(cocuk(rpr, "w:specVanish")) or zincir(rstil, 2) or zincir(pstil, 2):
            r.parentNode.removeChild(r)
    return dom.toxml("utf-8")
for ad in os.listdir(sys.argv[1]):
    kaynak, hedef = os.path.join(sys.argv[1], ad), os.path.join(sys.argv[2], ad)
    try:
        with zipfile.ZipFile(kaynak) as z, zipfile.ZipFile(hedef, "w", zipfile.ZIP_DEFLATED) as y:
            adlar = z.namelist()
            stiller = z.read("word/styles.xml") if "word/styles.xml" in adlar else b""
            for girdi in z.infolist():
                veri = z.read(girdi.filename)
                if girdi.filename == "word/document.xml":
                    veri = silinen.sub("", veri.decode("utf-8")).encode("utf-8")
                    veri = gizlileri_sil(veri, stiller)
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
            # Case does not count: Word draws text formatted in capitals (w:caps) upper-case,
            # and so do we, while LibreOffice exports it as typed.
            sonuc.append(k.casefold().replace("\u0307", "").replace("\u0131", "i"))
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
