#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds and runs every test: in the
# normal build, then again with AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# run of every fuzzer, then the Debian package.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/paketleri_kur.sh
j=$(nproc)

# Every source in the one format of .clang-format.
./scripts/bicim.sh

cmake --preset normal >/dev/null
cmake --build build -j"$j"
ctest --test-dir build --output-on-failure -j"$j"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
cmake --preset asan >/dev/null
cmake --build build-asan -j"$j"
ctest --test-dir build-asan --output-on-failure -j"$j"

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$j"
./scripts/fuzz.sh 10

# The Debian package: built, installed, used and removed again (as root, as CI runs).
if [[ $EUID -eq 0 ]]; then
  ./scripts/paket_testi.sh
else
  echo "paket testi atlandı: root gerekli"
fi
