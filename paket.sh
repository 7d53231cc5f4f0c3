#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds in Release (in build-paket/,
# without tests and benchmarks) and leaves exactly one build/dorvelin_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/paketleri_kur.sh
j=$(nproc)

# Debian's hardening flags, as a package built by its own tools would have them.
cmake -S . -B build-paket -DCMAKE_BUILD_TYPE=Release -DDORVELIN_TESTS=OFF -DDORVELIN_BENCH=OFF \
  -DCMAKE_C_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" \
  -DCMAKE_MODULE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
# The compiler's notes (GCC's -Wrestrict at -O3 inside std::string) stay in the build's
# output, which is shown only when the build fails.
if ! kayit=$(cmake --build build-paket -j"$j" 2>&1); then
  echo "$kayit" >&2
  exit 1
fi
rm -f build-paket/dorvelin_*.deb
(cd build-paket && cpack -G DEB >/dev/null)
mkdir -p build
rm -f build/dorvelin_*.deb
mv build-paket/dorvelin_*.deb build/
ls build/dorvelin_*.deb
