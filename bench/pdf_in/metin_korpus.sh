#!/usr/bin/env bash
# How many of pdftotext's words the editable road of pdf2udf gives back, in order, on every PDF
# of the corpus with text, and that no file the page-image road converts fails on it.
# pdftotext reads the media box, the UDF holds what the crop box shows (what a viewer shows):
# pages whose crop box is smaller are read by pdftotext within it.
# Words are split at white space and compared as they are (difflib's matching blocks on the two
# word lists), so glued, split, lost and reordered words all count as missing; only the
# invisible formatting characters (bidi marks, which pdftotext puts around right-to-left text)
# are left out of them. The UDF's words are those of its document text, the header and footer
# bands once per page of the PDF as pdftotext sees them (a live page number as the page's
# digits). Where the UDF marks characters without Unicode (U+FFFD), pdftotext gives its guess
# from the font's codes: the words of pdftotext that stand against such words are counted
# apart ("guessed"), out of the share. A table has no one order: pdftotext reads one column by
# column, another row by row, `pdftotext -layout` row by row with a cell's lines between its
# neighbours'; the UDF holds it row by row, cell by cell, each cell's lines top to bottom. So
# the words of a UDF table that the ordered matching leaves out are matched as a bag against
# the words pdftotext leaves out between the words matched just before and just after the
# table. In a line that pdftotext marks right-to-left it gives the brackets and stops between
# runs of digits where they fell on the page, not in the logical order Unicode stores and the
# UDF holds: a stretch of such words that differs only so (the same letters and digits) counts
# as found. The share is given against pdftotext and against -layout; the better counts.
# Prints one line per file (shares, words, times and sizes of both roads), the average, the
# worst file, and every file that the page-image road converts but the text road does not.
#   bench/pdf_in/metin_korpus.sh [PROGRAM] [KORPUS_KLASÖRÜ]
# Needs poppler-utils (pdftotext, pdfinfo). Without the corpus it says so and exits 0.
set -uo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$kok/build/dorvelin}
korpus=${2:-$kok/../shared/corpus/pdf}
SURE=${SURE:-300}
if [[ ! -d "$korpus" ]]; then
  echo "korpus bulunamadı: $korpus; ölçüm atlandı"
  exit 0
fi
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT

cat >"$is/olc.py" <<'PY'
import collections, difflib, html, os, re, subprocess, sys, unicodedata, zipfile

is_, korpus, dosya = sys.argv[1], sys.argv[2], sys.argv[3]

def udf_kelimeleri(yol, sayfa):
    with zipfile.ZipFile(yol) as z:
        icerik = z.read("content.xml").decode("utf-8")
    metin = "".join(icerik.split("<![CDATA[", 1)[1].rsplit("]]>", 1)[0].split("]]]]><![CDATA[>"))
    # Offsets count code points; a band's elements hold the text of the band.
    bant_disi = [True] * len(metin)
    ust, alt = [], []
    for tur, liste in (("header", ust), ("footer", alt)):
        for m in re.finditer(r"<%s\b.*?</%s>" % (tur, tur), icerik, re.S):
            parca = ""
            for o in re.finditer(r'startOffset="(\d+)" length="(\d+)"', m.group(0)):
                bas, uzunluk = int(o.group(1)), int(o.group(2))
                parca += metin[bas:bas + uzunluk] + " "
                for i in range(bas, min(bas + uzunluk, len(metin))):
                    bant_disi[i] = False
            if "pageNumber-spec" in m.group(0):
                on = re.search(r'pageNumber-foreStr="([^"]*)"', m.group(0))
                parca += (html.unescape(on.group(1)) if on else "") + "{}"
            liste.append(parca)
    # The code points of each table, from its cells' offsets.
    tablo_no = [-1] * len(metin)
    for t, m in enumerate(re.finditer(r"<table\b.*?</table>", icerik, re.S)):
        for o in re.finditer(r'startOffset="(\d+)" length="(\d+)"', m.group(0)):
            bas, uzunluk = int(o.group(1)), int(o.group(2))
            for i in range(bas, min(bas + uzunluk, len(metin))):
                tablo_no[i] = t
    govde, tablolar, kelime = [], [], ""
    for c, d, t in zip(metin, bant_disi, tablo_no):
        if not d:
            continue
        if c.isspace():
            kelime = ""
            continue
        if not kelime:
            govde.append("")
            tablolar.append(t)
        govde[-1] += c
        kelime = govde[-1]
    kenar = []
    for n in range(1, max(sayfa, 1) + 1):
        for b in ust + alt:
            kenar += b.replace("{}", str(n)).split()
    return govde, tablolar, kenar

def pdftotext(yol, duzen):
    """pdftotext's text of the file, each page within its crop box; None when it fails."""
    secenek = ["-layout"] if duzen else []
    try:
        bilgi = subprocess.run(["pdfinfo", "-box", "-f", "1", "-l", "100000", yol],
                               capture_output=True, text=True, timeout=60).stdout
    except subprocess.TimeoutExpired:
        return None
    kutular = {}
    for m in re.finditer(r"^Page +(\d+) (MediaBox|CropBox): +([-\d.]+) +([-\d.]+) +([-\d.]+) +([-\d.]+)",
                         bilgi, re.M):
        kutular.setdefault(int(m.group(1)), {})[m.group(2)] = [float(m.group(i)) for i in range(3, 7)]
    kirpik = {n: k for n, k in kutular.items()
              if "CropBox" in k and "MediaBox" in k and
              any(abs(a - b) > 0.5 for a, b in zip(k["CropBox"], k["MediaBox"]))}
    cikti = os.path.join(is_, "pdftotext.txt")
    def calistir(ek):
        # Written to a file: a bomb's text is not held whole; over 64 MB it is no document.
        try:
            r = subprocess.run(["pdftotext", "-enc", "UTF-8"] + secenek + ek + [yol, cikti],
                               capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            return None
        if r.returncode != 0 or os.path.getsize(cikti) > 64 << 20:
            return None
        with open(cikti, encoding="utf-8", errors="replace") as f:
            return f.read()
    if not kirpik:
        return calistir([])
    metin = []
    for n in sorted(kutular):
        if n not in kirpik:
            parca = calistir(["-f", str(n), "-l", str(n)])
        else:
            mx0, my0, mx1, my1 = kutular[n]["MediaBox"]
            cx0, cy0, cx1, cy1 = kutular[n]["CropBox"]
            # The area in points from the media box's top-left corner, at 72 dpi.
            parca = calistir(["-f", str(n), "-l", str(n), "-r", "72",
                              "-x", str(int(cx0 - mx0)), "-y", str(int(my1 - cy1)),
                              "-W", str(int(cx1 - cx0 + 0.999)), "-H", str(int(cy1 - cy0 + 0.999))])
        if parca is None:
            return None
        metin.append(parca)
    return "\n".join(metin)

# pdftotext's marks of a right-to-left embedding or isolate.
SAGDAN = ("\u202b", "\u202e", "\u2067")

def kelimeler(metin):
    """The words, and for each whether its line is one that pdftotext marks right-to-left."""
    sozler, sagdan = [], []
    for satir in metin.split("\n"):
        temiz = "".join(c for c in satir if unicodedata.category(c) != "Cf").split()
        sozler += temiz
        sagdan += [any(m in satir for m in SAGDAN)] * len(temiz)
    return sozler, sagdan

def harfleri(sozler):
    return sorted(c for w in sozler for c in w if unicodedata.category(c)[0] in "LN")

def pay(bekle, sagdan, govde, tablolar, kenar):
    """Words of `bekle` found in order, and those that stand against U+FFFD words."""
    eslesme = difflib.SequenceMatcher(None, bekle, govde, autojunk=False)
    tutan, tahmin = 0, 0
    bos = [True] * len(bekle)       # words of `bekle` not yet matched
    karsi = [None] * len(govde)     # the word of `bekle` that each UDF word matched
    for op, i1, i2, j1, j2 in eslesme.get_opcodes():
        if op == "equal":
            tutan += i2 - i1
            for k in range(i2 - i1):
                bos[i1 + k] = False
                karsi[j1 + k] = i1 + k
        elif op == "replace" and any("\ufffd" in w for w in govde[j1:j2]):
            tahmin += i2 - i1
            for i in range(i1, i2):
                bos[i] = False
        elif op == "replace" and all(sagdan[i1:i2]) and harfleri(bekle[i1:i2]) == harfleri(
                govde[j1:j2]):
            # In a right-to-left line pdftotext gives the runs of digits and Latin letters as
            # drawn, the brackets and stops between them where they fell on the page, and
            # splits there ("(15ב)( )4"); the UDF holds the line in its logical order, as
            # Unicode stores it ("15(ב)(4)"). The same letters and digits count as found.
            tutan += i2 - i1
            for i in range(i1, i2):
                bos[i] = False
    # A table's words have no one order (by rows, by columns, a cell's lines between its
    # neighbours'): those not matched in order count when pdftotext has them unmatched between
    # the words matched just before and just after the table.
    j = 0
    while j < len(govde):
        if tablolar[j] < 0:
            j += 1
            continue
        son = j
        while son < len(govde) and tablolar[son] == tablolar[j]:
            son += 1
        once = next((karsi[k] for k in range(j - 1, -1, -1) if karsi[k] is not None), -1)
        sonra = next((karsi[k] for k in range(son, len(govde)) if karsi[k] is not None),
                     len(bekle))
        kalan_t = collections.Counter(govde[k] for k in range(j, son) if karsi[k] is None)
        for i in range(once + 1, sonra):
            if bos[i] and kalan_t[bekle[i]] > 0:
                kalan_t[bekle[i]] -= 1
                bos[i] = False
                tutan += 1
        j = son
    kalan = [w for w, b in zip(bekle, bos) if b]
    # The band words go where the pages put them: matched on their own, against what is left.
    if kenar:
        tutan += sum(b.size for b in difflib.SequenceMatcher(
            None, kalan, kenar, autojunk=False).get_matching_blocks())
    return tutan, tahmin

KELIME_SINIRI = 300000
ad = dosya[:-4]
durum = {}
for yol in ("resim", "metin"):
    with open(os.path.join(is_, yol, ad + ".durum")) as f:
        kod, ms = f.read().split()
    with open(os.path.join(is_, yol, ad + ".log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    udf = os.path.join(is_, yol, ad, "UDF DOSYALAR", ad + ".udf")
    durum[yol] = (kod == "0" and os.path.exists(udf), int(ms), udf, log)
if durum["resim"][0] and not durum["metin"][0]:
    print("FARK\t%s: resim yolu dönüştürdü, metin yolu dönüştüremedi: %s"
          % (dosya, durum["metin"][3].strip().replace("\n", " | ")[:200]))
    sys.exit(0)
okunan = pdftotext(os.path.join(korpus, dosya), False)
bekle, sagdan = kelimeler(okunan.replace("\f", "\n")) if okunan else ([], [])
if not bekle or not durum["metin"][0]:
    sys.exit(0)
# Matching takes memory growing faster than the words: a text bomb is no document to measure.
if len(bekle) > KELIME_SINIRI:
    print("BUYUK\t%s (%d)" % (dosya, len(bekle)))
    sys.exit(0)
with open(os.path.join(is_, ad + ".sayfa")) as f:
    sayfa = int(f.read().strip() or 0)
govde, tablolar, kenar = udf_kelimeleri(durum["metin"][2], sayfa)
tutan, tahmin = pay(bekle, sagdan, govde, tablolar, kenar)
duzen = pdftotext(os.path.join(korpus, dosya), True)
tutan_d, tahmin_d, hepsi_d = 0, 0, 0
if duzen:
    bekle_d, sagdan_d = kelimeler(duzen.replace("\f", "\n"))
    if len(bekle_d) <= KELIME_SINIRI:
        tutan_d, tahmin_d = pay(bekle_d, sagdan_d, govde, tablolar, kenar)
        hepsi_d = len(bekle_d) - tahmin_d
hepsi = len(bekle) - tahmin
if hepsi <= 0:
    print("TAHMIN\t%s (%d)" % (dosya, tahmin))
    sys.exit(0)
yuzde = 100.0 * tutan / hepsi
yuzde_d = 100.0 * tutan_d / hepsi_d if hepsi_d > 0 else 0.0
print("\t".join(str(x) for x in (
    "SATIR", max(yuzde, yuzde_d), dosya, yuzde, yuzde_d, tutan, hepsi, tahmin,
    durum["resim"][1], durum["metin"][1], os.path.getsize(durum["metin"][2]),
    os.path.getsize(durum["resim"][2]) if durum["resim"][0] else 0)))
PY
cat >"$is/ozet.py" <<'PY'
import sys

satirlar, hatalar, yalniz_tahmin, buyuk = [], [], [], []
for satir in open(sys.argv[1], encoding="utf-8"):
    p = satir.rstrip("\n").split("\t")
    if p[0] == "SATIR":
        satirlar.append((float(p[1]), p[2], float(p[3]), float(p[4])) + tuple(int(x) for x in p[5:]))
    elif p[0] == "FARK":
        hatalar.append(p[1])
    elif p[0] == "BUYUK":
        buyuk.append(p[1])
    elif p[0] == "TAHMIN":
        yalniz_tahmin.append(p[1])
    elif p[0] == "OLCULEMEDI":
        buyuk.append(p[1] + " (ölçüm belleği aştı)")
print("| file | share | against pdftotext | against -layout | words in order | guessed | "
      "page road ms | text road ms | UDF text KB | UDF page KB |")
print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
for en, dosya, yuzde, yuzde_d, tutan, hepsi, tahmin, rms, mms, mb, rb in satirlar:
    print("| %s | %.1f %% | %.1f %% | %.1f %% | %d / %d | %d | %d | %d | %.1f | %.1f |"
          % (dosya, en, yuzde, yuzde_d, tutan, hepsi, tahmin, rms, mms, mb / 1024, rb / 1024))
if satirlar:
    ortalama = sum(s[0] for s in satirlar) / len(satirlar)
    en = min(satirlar)
    print()
    print("dosya %d, ortalama %.1f %%, en düşük %.1f %% (%s)" % (len(satirlar), ortalama, en[0], en[1]))
if buyuk:
    print("more words than measured (left out): " + ", ".join(buyuk))
if yalniz_tahmin:
    print("only guessed words (left out): " + ", ".join(yalniz_tahmin))
for h in hatalar:
    print("FARK " + h)
print("metin yolunda düşen: %d" % len(hatalar))
sys.exit(1 if hatalar else 0)
PY

for kaynak in "$korpus"/*.pdf; do
  ad=$(basename "$kaynak" .pdf)
  sayfa=$(timeout 30 pdfinfo "$kaynak" 2>/dev/null | awk '/^Pages:/ {print $2}')
  echo "${sayfa:-0}" >"$is/$ad.sayfa"
  for yol in resim metin; do
    d="$is/$yol/$ad"
    mkdir -p "$d" && cp "$kaynak" "$d/"
    secenek=()
    [[ $yol == metin ]] && secenek=(--metin)
    basla=$(date +%s%N)
    timeout "$SURE" "$program" pdf2udf "${secenek[@]}" "$d" >"$d.log" 2>&1
    echo "$? $((($(date +%s%N) - basla) / 1000000))" >"$d.durum"
  done
done

# Each file is measured in a process of its own under a memory bound: the matching of a long
# text with many repeated words takes more than the words.
for kaynak in "$korpus"/*.pdf; do
  ad=$(basename "$kaynak")
  ( ulimit -v 4000000; /usr/bin/python3 "$is/olc.py" "$is" "$korpus" "$ad" ) >>"$is/satirlar" 2>/dev/null ||
    printf 'OLCULEMEDI\t%s\n' "$ad" >>"$is/satirlar"
done
/usr/bin/python3 "$is/ozet.py" "$is/satirlar"
