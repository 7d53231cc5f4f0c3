#!/usr/bin/env bash
# Checks that every DOCX in a folder opens in LibreOffice and in python-docx: LibreOffice must
# turn it into a PDF holding the text python-docx sees in its paragraphs and tables.
#   scripts/word_denetle.sh KLASÖR
# Development tool; needs libreoffice-writer, poppler-utils and Debian's python3-docx.
set -uo pipefail
klasor=${1:?kullanım: word_denetle.sh KLASÖR}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT

mapfile -d '' dosyalar < <(find "$klasor" -type f -iname '*.docx' ! -name '~$*' -print0 | sort -z)
if [[ ${#dosyalar[@]} -eq 0 ]]; then
  echo "denetlenecek DOCX yok: $klasor"
  exit 1
fi
# A profile of our own, so that a LibreOffice already running elsewhere does not interfere.
timeout 600 soffice "-env:UserInstallation=file://$is/profil" --headless --convert-to pdf \
  --outdir "$is/pdf" "${dosyalar[@]}" >"$is/soffice.log" 2>&1

hata=0
for dosya in "${dosyalar[@]}"; do
  ad=$(basename "$dosya")
  pdf="$is/pdf/${ad%.*}.pdf"
  if [[ ! -s "$pdf" ]]; then
    echo "HATA $ad: LibreOffice PDF yapamadı"
    hata=1
    continue
  fi
  pdftotext -raw -q "$pdf" "$is/metin.txt"
  if ! /usr/bin/python3 - "$dosya" "$is/metin.txt" <<'PY'
import sys
import unicodedata
from collections import Counter

import docx

belge = docx.Document(sys.argv[1])
# Soft hyphens show only where a line breaks, and a PDF holds Arabic in presentation forms
# and math letters as plain ones: both sides are compared in NFKC without soft hyphens.
def sade(metin):
    return unicodedata.normalize("NFKC", metin.replace("\u00ad", ""))

# Lines of table cells and of pages interleave in a PDF's text, and a narrow cell breaks a
# long word anywhere, so the text is compared as a multiset of characters: every character of
# the document must be in the PDF as often. Private-use characters have no meaning outside
# their symbol font and are left out.
pdf = Counter(c for c in sade(open(sys.argv[2], encoding="utf-8").read()) if not c.isspace())

# python-docx gives a merged cell once for every grid column and row it covers.
def paragraflar(kap):
    for p in kap.paragraphs:
        yield p.text
    for t in kap.tables:
        gorulen = {}  # holding the elements keeps their ids unique
        for satir in t.rows:
            for hucre in satir.cells:
                if id(hucre._tc) not in gorulen:
                    gorulen[id(hucre._tc)] = hucre._tc
                    yield from paragraflar(hucre)

belgede = Counter(c for m in paragraflar(belge) for c in sade(m)
                  if not c.isspace() and not "\ue000" <= c <= "\uf8ff")
for bolum in belge.sections:
    bolum.header.paragraphs, bolum.footer.paragraphs  # the parts must load
eksik = {c: n - pdf[c] for c, n in belgede.items() if n > pdf[c]}
if eksik:
    print("  PDF'te eksik karakterler: %r" % dict(list(eksik.items())[:8]))
    sys.exit(1)
PY
  then
    echo "HATA $ad"
    hata=1
  else
    echo "tamam $ad"
  fi
done
exit $hata
