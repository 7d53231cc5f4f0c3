#!/usr/bin/env bash
# Converts every real-world file of the corpus, one process per file with a time bound, and
# checks that each either converts or fails with exactly one "⚠" line and leaves no output.
# Then converts every UDF so made to PDF and to Word. Files expected to fail are listed in
# tests/corpus-expectations with the Turkish reason their line must give; any change against
# that list fails the run, and so does a PDF on which qpdf --check finds anything.
#   korpus.sh PROGRAM EXPECTATIONS [CORPUS]
set -uo pipefail

program=$1
beklenen_dosyasi=$2
korpus=${3:-${DORVELIN_KORPUS:-}}
if [[ -z "$korpus" ]]; then
  aday="$(dirname "$0")/../../../shared/corpus"
  [[ -d "$aday/docx" ]] && korpus=$aday
fi
if [[ -z "$korpus" || ! -d "$korpus" ]]; then
  echo "korpus bulunamadı; DORVELIN_KORPUS ile gösterin"
  exit 77
fi
SURE=${DORVELIN_KORPUS_SURE:-300}

is_klasoru=$(mktemp -d)
trap 'rm -rf "$is_klasoru"' EXIT
hatalar=0

# mode<TAB>file name<TAB>hata<TAB>note<TAB>log reason; a file that is not listed must convert.
beklenen() {
  awk -F'\t' -v m="$1" -v f="$2" -v k="${3:-3}" '$1 == m && $2 == f { print $k; found = 1 } END { if (!found && k == 3) print "ok" }' \
    "$beklenen_dosyasi"
}

# One file in a folder of its own; prints "ok" or "hata" and checks the shape of the log.
donustur() {
  local mod=$1 kaynak=$2 klasor=$3 hedef_uzanti=$4 ad
  ad=$(basename "$kaynak")
  mkdir -p "$klasor"
  cp "$kaynak" "$klasor/"
  local cikti durum
  cikti=$(timeout "$SURE" "$program" "$mod" "$klasor" 2>"$klasor.err")
  durum=$?
  local hedef="$klasor/$(case $hedef_uzanti in .udf) echo 'UDF DOSYALAR';; .pdf) echo 'PDF DOSYALAR';; .docx) echo 'WORD DOSYALAR';; esac)/${ad%.*}$hedef_uzanti"
  local sonuc
  # Status 1 is a file that failed; anything else but 0 is a crash or a time-out.
  if [[ $durum -ne 0 && $durum -ne 1 ]]; then
    echo "HATA $mod $ad: program durumu $durum (124: süre aşıldı)" >&2
    head -c 3000 "$klasor.err" >&2
    sonuc=cokme
  elif [[ $durum -eq 0 ]] && grep -qxF "  ✔ $ad" <<<"$cikti" && [[ -s "$hedef" ]]; then
    sonuc=ok
  elif [[ $durum -eq 1 ]] && [[ $(grep -c "⚠" <<<"$cikti") -eq 1 ]] && grep -q "^  ⚠ $ad: ." <<<"$cikti" && [[ ! -e "$hedef" ]]; then
    sonuc=hata
    grep "⚠" <<<"$cikti" >&2
    # The reason as the log gives it after "  ⚠ name: ", for the caller to compare.
    awk -v on="  ⚠ $ad: " 'index($0, on) == 1 { print substr($0, length(on) + 1) }' <<<"$cikti" \
      >"$klasor.neden"
  else
    echo "HATA $mod $ad: beklenmeyen çıktı:" >&2
    printf '%s\n' "$cikti" >&2
    sonuc=bozuk
  fi
  if find "$klasor" -name '~$*' | grep -q .; then
    echo "HATA $mod $ad: geçici dosya kaldı" >&2
    sonuc=bozuk
  fi
  echo "$sonuc"
}

denetle() {
  local mod=$1 ad=$2 sonuc=$3 neden_dosyasi=$4 istenen
  istenen=$(beklenen "$mod" "$ad")
  if [[ "$sonuc" != "$istenen" ]]; then
    echo "FARK $mod $ad: beklenen $istenen, olan $sonuc" >&2
    hatalar=$((hatalar + 1))
  elif [[ $sonuc == hata ]]; then
    local istenen_neden olan_neden
    istenen_neden=$(beklenen "$mod" "$ad" 5)
    olan_neden=$(cat "$neden_dosyasi" 2>/dev/null)
    if [[ "$olan_neden" != "$istenen_neden" ]]; then
      echo "FARK $mod $ad: beklenen neden '$istenen_neden', olan '$olan_neden'" >&2
      hatalar=$((hatalar + 1))
    fi
  fi
}

n=0
for tur in docx pdf; do
  for kaynak in "$korpus/$tur"/*; do
    [[ -f "$kaynak" ]] || continue
    ad=$(basename "$kaynak")
    mod=$([[ $tur == docx ]] && echo docx2udf || echo pdf2udf)
    klasor="$is_klasoru/$tur-$n"
    n=$((n + 1))
    sonuc=$(donustur "$mod" "$kaynak" "$klasor" .udf)
    denetle "$mod" "$ad" "$sonuc" "$klasor.neden"
    udf="$klasor/UDF DOSYALAR/${ad%.*}.udf"
    if [[ $sonuc == ok ]]; then
      for ileri in udf2pdf udf2docx; do
        uzanti=$([[ $ileri == udf2pdf ]] && echo .pdf || echo .docx)
        sonuc2=$(donustur "$ileri" "$udf" "$klasor-$ileri" "$uzanti")
        denetle "$ileri" "$ad" "$sonuc2" "$klasor-$ileri.neden"
        pdf="$klasor-$ileri/PDF DOSYALAR/${ad%.*}.pdf"
        # Every PDF written must pass qpdf's structure check without a warning.
        if [[ $ileri == udf2pdf && $sonuc2 == ok ]] && command -v qpdf >/dev/null &&
          ! qpdf_cikti=$(qpdf --check "$pdf" 2>&1); then
          echo "HATA qpdf $ad:" >&2
          grep -v '^checking\|^PDF Version\|^File is not encrypted\|^File is not linearized' \
            <<<"$qpdf_cikti" | head -20 >&2
          hatalar=$((hatalar + 1))
        fi
      done
    fi
    rm -rf "$klasor" "$klasor"-* "$klasor".*
  done
done

echo "$n dosya denendi, $hatalar fark"
[[ $hatalar -eq 0 ]]
