#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format and names those that do not; with
# --uygula formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t dosyalar < <(git ls-files '*.cpp' '*.hpp')
if [[ "${1:-}" == "--uygula" ]]; then
  clang-format -i "${dosyalar[@]}"
  exit 0
fi
bicimsiz=()
for f in "${dosyalar[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bicimsiz+=("$f")
done
if [[ ${#bicimsiz[@]} -gt 0 ]]; then
  echo "biçim dışı dosyalar (scripts/bicim.sh --uygula düzeltir):"
  printf '  %s\n' "${bicimsiz[@]}"
  exit 1
fi
