#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and
# the machine lacks. Safe to run again: it installs nothing that is present.
#
#   scripts/deps.sh [--test] [--e2e] [--fuzz] [--format] [--package]
#     no option  what building and starting the window program needs, no more
#     --e2e      also a private X server, a window manager, X input tools and
#                the locales the sessions pin
#     --fuzz     also clang with libFuzzer and libxml2
#     --format   also the formatter the format check runs
#     --package  also what builds and checks the Debian package
#     --test     what scripts/test.sh needs: the test and benchmark libraries,
#                the KML readers, and the --e2e, --fuzz and --format groups
set -euo pipefail

# The window's fixed layout was measured with DejaVu Sans Condensed.
packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev fonts-dejavu-core fonts-dejavu-extra libgeographiclib-dev
)
e2e=(xvfb xauth xdotool openbox x11-xkb-utils xclip python3 locales)
fuzz=(clang-14 libclang-rt-14-dev libxml2-dev)
# One version of the formatter: another one lays the same code out differently.
format=(clang-format-14)
# dpkg-dev: dpkg-shlibdeps derives the package's library dependencies.
package=(dpkg-dev desktop-file-utils xvfb xdotool)
# xmllint, GDAL's ogrinfo and gpsbabel read back the files the tests write;
# the command-line companion writes its JSON with nlohmann-json.
unit=(libgtest-dev libbenchmark-dev libgeographiclib-dev nlohmann-json3-dev libxml2-utils
  gdal-bin gpsbabel desktop-file-utils python3-shapely)
locales_needed=0
for option in "$@"; do
  case "$option" in
    --e2e) packages+=("${e2e[@]}"); locales_needed=1 ;;
    --fuzz) packages+=("${fuzz[@]}") ;;
    --format) packages+=("${format[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --test) packages+=("${unit[@]}" "${e2e[@]}" "${fuzz[@]}" "${format[@]}"); locales_needed=1 ;;
    *) echo "usage: $0 [--test] [--e2e] [--fuzz] [--format] [--package]" >&2; exit 2 ;;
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
