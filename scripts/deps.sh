#!/usr/bin/env bash
# The Debian packages VIT-Manager needs to build, test and run; installs only what is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  zlib1g-dev libssl-dev libshp-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-dbfread python3-gi gir1.2-atspi-2.0 at-spi2-core strace xvfb xauth xdotool openbox imagemagick
  fonts-liberation2 poppler-utils
  zip unzip 7zip
  adwaita-icon-theme libqt6svg6
  dpkg-dev file desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  qt6-translations-l10n help2man lintian
  lld
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
