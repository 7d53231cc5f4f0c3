#!/usr/bin/env bash
# Runs every fuzzer of build-fuzz for the given number of seconds (default 60), each seeded
# from tests/fuzz/tohum/<target>/ and keeping what it learns in build-fuzz/derlem/<target>/.
# A finding stops the script with the fuzzer's report; its input lands in build-fuzz/bulgular/
# and belongs in the regression inputs of tests/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
sure=${1:-60}
mkdir -p build-fuzz/bulgular
for hedef in build-fuzz/fuzz_*; do
  [[ -x "$hedef" && -f "$hedef" ]] || continue
  ad=$(basename "$hedef")
  derlem="build-fuzz/derlem/$ad"
  mkdir -p "$derlem"
  tohum=()
  [[ -d "tests/fuzz/tohum/$ad" ]] && tohum=("tests/fuzz/tohum/$ad")
  set +e
  "$hedef" -max_total_time="$sure" -rss_limit_mb=4096 -timeout=20 \
    -artifact_prefix=build-fuzz/bulgular/ "$derlem" "${tohum[@]}" >"$derlem.log" 2>&1
  durum=$?
  set -e
  echo "== $ad ($sure s): $(grep -E '^#[0-9]+' "$derlem.log" | tail -1)"
  if [[ $durum -ne 0 ]]; then
    tail -40 "$derlem.log"
    echo "$ad bir hata buldu"
    exit 1
  fi
done
