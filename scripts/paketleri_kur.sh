#!/usr/bin/env bash
# Installs the Debian packages that building, testing (fuzzers included) and packaging need;
# with --hepsi also those of the benchmarks and the screenshot script. Quiet and quick when all
# is there.
set -euo pipefail

derleme=(cmake g++ make pkg-config dpkg-dev lintian desktop-file-utils man-db
  libzip-dev libpugixml-dev libexpat1-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  libpoppler-cpp-dev libpoppler-private-dev libpng-dev libdeflate-dev libjpeg62-turbo-dev libgif-dev zlib1g-dev
  qt6-base-dev qt6-translations-l10n libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core fonts-urw-base35 fonts-symbola poppler-utils qpdf
  python3-pypdf clang libclang-rt-14-dev clang-format
  appstream xdg-utils libfile-mimeinfo-perl shared-mime-info bash-completion)
ekler=(xvfb xauth x11-apps x11-utils imagemagick libreoffice-writer
  python3-docx python3-reportlab python3-pil hyperfine time)

paketler=("${derleme[@]}")
if [[ "${1:-}" == "--hepsi" ]]; then paketler+=("${ekler[@]}"); fi

eksik=()
for p in "${paketler[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    eksik+=("$p")
  fi
done
[[ ${#eksik[@]} -eq 0 ]] && exit 0

echo "Eksik paketler kuruluyor: ${eksik[*]}"
sudo_=()
[[ $(id -u) -ne 0 ]] && sudo_=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_[@]}" apt-get update -qq
"${sudo_[@]}" apt-get install -y -qq --no-install-recommends "${eksik[@]}" >/dev/null
