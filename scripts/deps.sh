#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and
# the machine lacks. Safe to run again: it installs nothing that is present.
#
#   scripts/deps.sh [--test] [--e2e] [--fuzz] [--package]
#     no option  what building and starting the program needs
#     --e2e      also a private X server, a window manager and X input tools
#     --fuzz     also clang with libFuzzer and libxml2
#     --package  also what builds and checks the Debian package
#     --test     all of the above, plus the KML readers and packaging tools
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libgeographiclib-dev nlohmann-json3-dev
  qt6-base-dev fonts-dejavu-core fonts-dejavu-extra
  libxml2-utils locales
)
e2e=(xvfb xauth xdotool openbox x11-xkb-utils xclip python3)
fuzz=(clang-14 libclang-rt-14-dev libxml2-dev)
# dpkg-dev: dpkg-shlibdeps derives the package's library dependencies.
package=(dpkg-dev desktop-file-utils xvfb xdotool)
locales_needed=0
for option in "$@"; do
  case "$option" in
    --e2e) packages+=("${e2e[@]}"); locales_needed=1 ;;
    --fuzz) packages+=("${fuzz[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --test) packages+=("${e2e[@]}" "${fuzz[@]}" "${package[@]}" gdal-bin gpsbabel); locales_needed=1 ;;
    *) echo "usage: $0 [--test] [--e2e] [--fuzz] [--package]" >&2; exit 2 ;;
  esac
done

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
if [ "$locales_needed" -eq 1 ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  $sudo sed -i -e 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' -e 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi
