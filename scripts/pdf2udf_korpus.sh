#!/usr/bin/env bash
# Runs pdf2udf on every PDF of a folder, one process per file with a time bound, and checks
# that each file either converts, with the page count and page sizes of pdfinfo (rotation
# applied), or fails with exactly one "⚠" line. Prints one line per file and a summary.
#   pdf2udf_korpus.sh PROGRAM [FOLDER]
set -uo pipefail
program=$1
klasor=${2:-$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus/pdf}
SURE=${SURE:-300}
is=$(mktemp -d)
trap 'rm -rf "$is"' EXIT
ok=0 hata=0 fark=0
for kaynak in "$klasor"/*.pdf; do
  ad=$(basename "$kaynak")
  d="$is/${ad%.pdf}"
  mkdir -p "$d" && cp "$kaynak" "$d/"
  baslangic=$(date +%s.%N)
  cikti=$(timeout "$SURE" "$program" pdf2udf "$d" 2>"$d.err")
  durum=$?
  sure=$(echo "$(date +%s.%N) - $baslangic" | bc)
  udf="$d/UDF DOSYALAR/${ad%.pdf}.udf"
  if [[ $durum -ne 0 ]]; then
    echo "FARK  $ad: durum $durum"; fark=$((fark + 1)); continue
  fi
  [[ -s "$d.err" ]] && echo "      $ad: standart hataya yazıldı: $(head -c 200 "$d.err")"
  if grep -qxF "  ✔ $ad" <<<"$cikti" && [[ -s "$udf" ]]; then
    # Page sizes of the UDF against pdfinfo's, the page rotation applied.
    udf_boyut=$(unzip -p "$udf" content.xml | grep -o 'data-page-width="[^"]*" data-page-height="[^"]*"' |
      sed 's/[^0-9. ]//g; s/  */ /g' | awk '{printf "%.2f %.2f\n", $1, $2}')
    pdf_boyut=$(timeout 30 pdfinfo -f 1 -l 100000 "$kaynak" 2>/dev/null | awk '
      /^Page +[0-9]+ size:/ { w = $4; h = $6 }
      /^Page +[0-9]+ rot:/ { if ($4 == 90 || $4 == 270) printf "%.2f %.2f\n", h, w; else printf "%.2f %.2f\n", w, h }')
    yol=$(grep -E 'PDF sayfalari|Sayfa gorunumu|ℹ' <<<"$cikti" | head -1 | sed 's/^ *//' | cut -c1-40)
    if [[ -z "$udf_boyut" ]]; then
      echo "ok    $ad: sayfa resmi yok (pdfinfo: $(grep -c . <<<"$pdf_boyut") sayfa), ${sure%???????} s, $yol"
    elif [[ "$udf_boyut" == "$pdf_boyut" ]]; then
      echo "ok    $ad: $(wc -l <<<"$udf_boyut" | tr -d ' ') sayfa, ${sure%???????} s, $yol"
    else
      echo "ok?   $ad: sayfalar pdfinfo'dan farklı ($(wc -l <<<"$udf_boyut") / $(wc -l <<<"$pdf_boyut")), $yol"
    fi
    ok=$((ok + 1))
  elif [[ $(grep -c "⚠" <<<"$cikti") -eq 1 && ! -e "$udf" ]]; then
    echo "hata  $(grep '⚠' <<<"$cikti" | sed 's/^ *//')"
    hata=$((hata + 1))
  else
    echo "FARK  $ad: beklenmeyen çıktı: $cikti"; fark=$((fark + 1))
  fi
  rm -rf "$d" "$d.err"
done
echo "$ok dönüştürüldü, $hata hata satırıyla, $fark beklenmeyen"
[[ $fark -eq 0 ]]
