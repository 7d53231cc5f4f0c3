#!/usr/bin/env bash
# Makes the PDF examples of examples/ again (scripts/pdf_ornekleri.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target pdf_ornekleri >/dev/null
./build/scripts/pdf_ornekleri examples
