#!/usr/bin/env bash
# Writes examples/dilekce.docx (Turkish text, a table, a picture, a page break) with our own
# DOCX writer, then checks it in LibreOffice and python-docx.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target word_ornegi >/dev/null
./build/scripts/word_ornegi examples/dilekce.docx
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
cp examples/dilekce.docx "$gecici/"
./scripts/word_denetle.sh "$gecici"
