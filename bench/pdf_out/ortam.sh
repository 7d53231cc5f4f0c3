# Sourced by the udf2pdf benchmark scripts with the benchmark's target: builds it and makes a
# work folder $IS (removed on exit) whose Windows font folder holds Liberation Sans under
# Arial's file names; $KOK is the source tree, $PY the Python that prints the table.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
KOK=$PWD
PY=${PY:-/usr/bin/python3}
LIBERATION=/usr/share/fonts/truetype/liberation2

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "$1" >/dev/null

IS=$(mktemp -d)
trap 'rm -rf "$IS"' EXIT
mkdir -p "$IS/windir/Fonts"
for yuz in Regular:arial Bold:arialbd Italic:ariali BoldItalic:arialbi; do
  cp "$LIBERATION/LiberationSans-${yuz%%:*}.ttf" "$IS/windir/Fonts/${yuz##*:}.ttf"
done
export WINDIR=$IS/windir TMPDIR=$IS
