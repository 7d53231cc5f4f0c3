#!/usr/bin/env bash
# Tests the Debian package as a user meets it (as root, on a machine where dorvelin is not
# installed): builds it, checks it with lintian, installs it with apt-get, converts a copy of
# examples/ in every mode with /usr/bin/dorvelin from a folder outside the checkout, opens the
# window offscreen and closes it, then removes the package and checks that nothing stays.
set -euo pipefail
cd "$(dirname "$0")/.."
kok=$PWD
hata() { echo "paket testi: $*" >&2; exit 1; }

./paket.sh >/dev/null
deb=$(ls build/dorvelin_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" 2>&1 | grep -v "root privileges" || true
  lintian --fail-on error "$deb" >/dev/null 2>&1 || hata "lintian bir hata buldu"
fi
# One package test at a time on a machine: every run installs and purges the same package, and
# apt waits for a lock held by any other apt or dpkg.
exec 9>>/tmp/dorvelin-paket-testi.lock
flock 9
kurulu() { dpkg-query -W -f='${Status}' dorvelin 2>/dev/null | grep -q "ok installed"; }
kurulu && hata "dorvelin zaten kurulu; önce kaldırın"
apt_() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" >/dev/null; }

apt_ install "$kok/$deb"
is=$(mktemp -d)
trap 'rm -rf "$is"; kurulu && apt_ purge dorvelin' EXIT
dpkg -L dorvelin | sort > "$is/dosyalar"

cd "$is"
cp -r "$kok/examples" ornekler
[[ $(/usr/bin/dorvelin --version) == "dorvelin $(dpkg-deb -f "$kok/$deb" Version)" ]] ||
  hata "--version paketin sürümünü yazmıyor"
for mod in udf2pdf udf2docx docx2udf pdf2udf; do
  /usr/bin/dorvelin "$mod" ornekler > "$mod.log" 2> "$mod.err"
  grep -q "^Bitti: [1-9][0-9]* dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata\.$" "$mod.log" ||
    { cat "$mod.log" "$mod.err"; hata "$mod örnekleri dönüştürmedi"; }
  # Only the note that the outputs of an earlier mode are not taken as sources.
  grep -v "bir çıktı klasörü; taranmadı\.$" "$mod.err" > "$mod.diger" || true
  [[ -s "$mod.diger" ]] && { cat "$mod.err"; hata "$mod standart hataya yazdı"; }
done
ls ornekler/"PDF DOSYALAR"/*.pdf ornekler/"WORD DOSYALAR"/*.docx ornekler/"UDF DOSYALAR"/*.udf >/dev/null

# The window: it opens and stays until it is closed (here by the time bound).
mkdir -m 700 xdg
durum=0
XDG_RUNTIME_DIR=$is/xdg QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/dorvelin 2> pencere.err ||
  durum=$?
[[ $durum -eq 124 && ! -s pencere.err ]] || { cat pencere.err; hata "pencere açılmadı ($durum)"; }

desktop-file-validate /usr/share/applications/dorvelin.desktop
# The file type, its program, the software centres' metadata and completion, as a desktop
# sees them.
cp "$kok/examples/dilekce_alanli.udf" "Dava.UDF"
[[ $(xdg-mime query filetype Dava.UDF) == application/x-uyap-udf ]] ||
  hata "UDF dosya türü tanınmıyor ($(xdg-mime query filetype Dava.UDF))"
[[ $(xdg-mime query default application/x-uyap-udf) == dorvelin.desktop ]] ||
  hata "UDF dosyaları Dorvelin ile açılmıyor"
appstreamcli validate --pedantic --no-net /usr/share/metainfo/example.dorvelin.dorvelin.metainfo.xml \
  > appstream.log || { cat appstream.log; hata "AppStream bilgisi geçersiz"; }
grep -q "^[WE]:" appstream.log && { cat appstream.log; hata "AppStream bilgisi uyarı verdi"; }
tamamla() {
  # shellcheck disable=SC1091
  source /usr/share/bash-completion/completions/dorvelin
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _dorvelin
  printf '%s\n' "${COMPREPLY[@]}"
}
for mod in udf2pdf udf2docx docx2udf pdf2udf; do
  tamamla dorvelin "" | grep -qx "$mod" || hata "tamamlama $mod kipini önermiyor"
done
# The thumbnailer, run as a file manager runs it.
komut=$(sed -n 's/^Exec=//p' /usr/share/thumbnailers/dorvelin.thumbnailer)
komut=${komut//%s/128}
komut=${komut//%i/$is/Dava.UDF}
komut=${komut//%o/$is/kucuk.png}
$komut || hata "küçük resim yapılmadı"
read -r -a b < <(od -An -tu1 -j16 -N8 kucuk.png)
genislik=$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
yukseklik=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
[[ $(head -c 4 kucuk.png | tail -c 3) == PNG && $yukseklik -eq 128 && $genislik -le 128 ]] ||
  hata "küçük resim istenen boyda değil (${genislik}×${yukseklik})"
# "PDF olarak aç": the PDF lands in the cache and goes to the desktop's opener, here a stand-in
# that writes down what it was given.
mkdir -p sahte
printf '#!/bin/sh\necho "$1" > "%s/acilan"\n' "$is" > sahte/xdg-open
chmod +x sahte/xdg-open
PATH=$is/sahte:$PATH XDG_CACHE_HOME=$is/onbellek /usr/bin/dorvelin --ac Dava.UDF ||
  hata "--ac çalışmadı"
acilan=$(cat acilan)
[[ $acilan == "$is"/onbellek/dorvelin/*/Dava.pdf && -s $acilan ]] || hata "--ac PDF'i açmadı"
[[ $(tamamla dorvelin udf2pdf "Dav") == Dava.UDF ]] || hata "tamamlama dosyaları önermiyor"
# A machine whose dpkg leaves manual pages out (path-exclude, as slim images do) has none.
if ! grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  [[ $(man -w dorvelin) == /usr/share/man/man1/dorvelin.1.gz ]] || hata "kılavuz sayfası bulunamadı"
  [[ $(man -L tr -w dorvelin) == /usr/share/man/tr/man1/dorvelin.1.gz ]] ||
    hata "Türkçe kılavuz sayfası bulunamadı"
fi

apt_ purge dorvelin
kurulu && hata "paket kaldırılmadı"
kalan=0
while IFS= read -r yol; do
  [[ -f "$yol" || -L "$yol" ]] && { echo "kaldı: $yol" >&2; kalan=1; }
done < dosyalar
[[ -d /usr/lib/dorvelin || -d /usr/share/dorvelin || -d /usr/share/doc/dorvelin ]] && kalan=1
[[ $kalan -eq 0 ]] || hata "paket kaldırılınca dosyalar kaldı"
echo "paket testi: tamam ($deb)"
