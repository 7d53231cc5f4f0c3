#!/usr/bin/env bash
# Writes the Word fixtures of scripts/word_fiksturleri.cpp into a folder, converts each with
# docx2udf and then udf2pdf, has LibreOffice render the same DOCX, and leaves PNG pages of
# both side by side for looking at: <name>-dorvelin-N.png and <name>-libreoffice-N.png.
set -euo pipefail
cd "$(dirname "$0")/.."
klasor=${1:?kullanım: scripts/word_fiksturleri.sh KLASÖR}
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target word_fiksturleri dorvelin >/dev/null
mkdir -p "$klasor"
./build/scripts/word_fiksturleri "$klasor"
./build/dorvelin docx2udf "$klasor" >/dev/null
./build/dorvelin udf2pdf "$klasor/UDF DOSYALAR" >/dev/null
soffice --headless --convert-to pdf --outdir "$klasor/lo" "$klasor"/*.docx >/dev/null 2>&1
for docx in "$klasor"/*.docx; do
  ad=$(basename "$docx" .docx)
  pdftoppm -png -r 50 "$klasor/UDF DOSYALAR/PDF DOSYALAR/$ad.pdf" "$klasor/$ad-dorvelin"
  pdftoppm -png -r 50 "$klasor/lo/$ad.pdf" "$klasor/$ad-libreoffice"
done
ls "$klasor"/*.png
