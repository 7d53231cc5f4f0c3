#!/usr/bin/env bash
# Measures udf_oku and udf_yaz: time per page for 10, 100 and 1000 pages with inflating
# content.xml alone as the baseline of the same run, and the peak memory of reading 1000 pages.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target udf_bench udf_bellek >/dev/null
rm -f "${TMPDIR:-/tmp}"/dorvelin-bench-*.udf
./build/bench/udf/udf_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
./build/bench/udf/udf_bellek yaz 1000
./build/bench/udf/udf_bellek oku 1000
