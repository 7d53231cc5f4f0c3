#!/usr/bin/env bash
# Installs what is missing and builds; then, without arguments, converts a fresh copy of
# examples/ in every mode and shows where the outputs are. With arguments it passes them on
# to the program: ./run.sh udf2pdf KLASÖR, or ./run.sh alone for the examples.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/paketleri_kur.sh
# Same configuration as test.sh, so that switching between the two rebuilds nothing.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target dorvelin >/dev/null

if [[ $# -gt 0 ]]; then
  exec ./build/dorvelin "$@"
fi

rm -rf calisma
cp -r examples calisma
for mod in udf2pdf udf2docx docx2udf pdf2udf; do
  echo "== $mod =="
  ./build/dorvelin "$mod" calisma
done
echo
echo "Çıktılar / outputs:"
find calisma -mindepth 2 -path '*DOSYALAR*' -type f | sort | sed 's/^/  /'
