#!/usr/bin/env bash
# Makes the UDF documents of examples/ again (scripts/udf_ornekleri.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target udf_ornekleri >/dev/null
./build/scripts/udf_ornekleri examples
