#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and
# the machine lacks. Safe to run again: it installs nothing that is present.
#
#   scripts/deps.sh [--test] [--e2e] [--fuzz] [--format] [--package] [--windows]
#     no option  what building the two programs and starting the window needs, no more
#     --e2e      also a private X server, a window manager, X input tools and
#                the locales the sessions pin
#     --fuzz     also clang with libFuzzer and libxml2
#     --format   also the formatter the format check runs
#     --package  also what builds and checks the Debian package
#     --windows  also the cross compiler for 64-bit Windows
#     --test     what scripts/test.sh needs: the test and benchmark libraries,
#                the KML readers, and the --e2e, --fuzz and --format groups
set -euo pipefail

# The window's fixed layout was measured with DejaVu Sans Condensed; Qt's own
# translations put its dialogs and standard buttons in the user's language;
# the command-line companion built beside it writes JSON with nlohmann-json.
packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev fonts-dejavu-core fonts-dejavu-extra
  qt6-translations-l10n
  nlohmann-json3-dev libgeographiclib-dev
  libproj-dev proj-data
)
e2e=(xvfb xauth xdotool openbox x11-xkb-utils xclip python3 locales)
fuzz=(clang-14 libclang-rt-14-dev libxml2-dev)
# One version of the formatter: another one lays the same code out differently.
format=(clang-format-14)
# dpkg-dev: dpkg-shlibdeps derives the package's library dependencies.
package=(dpkg-dev desktop-file-utils xvfb xdotool)
# The variant with POSIX threads: std::thread and std::mutex need them. Qt's
# host tools (moc, uic, rcc) run on the build machine; GoogleTest is built
# from its sources for the target; Wine runs what is built, NSIS packs it;
# the program's icon is drawn from its SVG; the window session under Wine
# pastes paths through xclip.
windows=(g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-base-dev googletest wine64 nsis zip unzip
  librsvg2-bin icoutils
  xvfb xauth xdotool openbox xclip python3 locales)
# xmllint, GDAL's ogrinfo and gpsbabel read back the files the tests write;
# the command-line companion writes its JSON with nlohmann-json; MPFR gives the
# exact values the elementary functions are checked against; shapely checks
# the outlines' geometry.
unit=(libgtest-dev libbenchmark-dev libgeographiclib-dev nlohmann-json3-dev libmpfr-dev libxml2-utils
  gdal-bin gpsbabel desktop-file-utils python3-shapely proj-bin)
locales_needed=0
for option in "$@"; do
  case "$option" in
    --e2e) packages+=("${e2e[@]}"); locales_needed=1 ;;
    --fuzz) packages+=("${fuzz[@]}") ;;
    --format) packages+=("${format[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    --windows) packages+=("${windows[@]}"); locales_needed=1 ;;
    --test) packages+=("${unit[@]}" "${e2e[@]}" "${fuzz[@]}" "${format[@]}"); locales_needed=1 ;;
    *) echo "usage: $0 [--test] [--e2e] [--fuzz] [--format] [--package] [--windows]" >&2; exit 2 ;;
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

# Locales the tests pin; Qt needs none generated, the C library's checks do,
# and so does Wine, which reads Linux file names in the locale's character
# set (without en_US.UTF-8 it cannot open a Cyrillic folder under en_US).
if [ "$locales_needed" -eq 1 ]; then
  wanted=()
  for name in ru_RU de_DE en_US; do
    locale -a 2>/dev/null | grep -qi "^$name.utf8\$" || wanted+=("$name")
  done
  if [ "${#wanted[@]}" -gt 0 ]; then
    for name in "${wanted[@]}"; do
      $sudo sed -i -e "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    done
    $sudo locale-gen >/dev/null
  fi
fi
