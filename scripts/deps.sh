#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and
# the machine lacks. Safe to run again: it installs nothing that is present.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libgeographiclib-dev
  qt6-base-dev fonts-dejavu-core fonts-dejavu-extra
  libxml2-utils locales
)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth gdal-bin xdotool openbox x11-xkb-utils xclip python3 dpkg-dev desktop-file-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales the tests pin; Qt needs none generated, the C library's checks do.
if [ "${1:-}" = "--test" ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  $sudo sed -i -e 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' -e 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi
