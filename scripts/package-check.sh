#!/usr/bin/env bash
# Builds the Debian package, installs it with apt as a user would (its
# dependencies resolved from Debian's archive), and checks the installation:
# the menu entry is valid, selrect-corners answers from /usr/bin, and selrect
# from /usr/bin shows its window on an X server. A package that was not
# installed before the check is removed again afterwards. Changes the system:
# needs root or sudo, and runs on its own or from CI, never from
# scripts/test.sh.
#
#   scripts/package-check.sh [build folder]      default: build
#
# A build folder that does not exist yet is configured for a release build
# of just what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb-lib.sh

build="${1:-build}"
title="Расчет координат прямоугольной области"

bash scripts/deps.sh --package

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSELRECT_TESTS=OFF -DSELRECT_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
else
  # Picks up dpkg-shlibdeps if it was installed after the folder was configured.
  cmake "$build" >/dev/null
fi
cmake --build "$build" -j 2 --target selrect selrect-corners man_pages

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls "$build"/package/selrect_*.deb)
echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Depends

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    echo "FAILED: $what"
    failed=$((failed + 1))
  fi
}

was_installed=0
dpkg-query -W -f='${Status}' selrect 2>/dev/null | grep -q "install ok installed" && was_installed=1

install_package() {
  local args=(install -y -qq --no-install-recommends --reinstall "$(realpath "$deb")")
  # Stale package lists may lack a dependency: refresh them once and retry.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${args[@]}" >/dev/null 2>&1 || {
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${args[@]}" >/dev/null
  }
}
check "apt installs the package with its dependencies" install_package

installed_files() {
  local f
  for f in /usr/bin/selrect /usr/bin/selrect-corners /usr/share/applications/selrect.desktop \
    /usr/share/icons/hicolor/scalable/apps/selrect.svg /usr/share/man/man1/selrect.1.gz \
    /usr/share/man/man1/selrect-corners.1.gz; do
    dpkg -S "$f" >/dev/null 2>&1 || { echo "  not installed by the package: $f"; return 1; }
  done
}
check "the package installs programs, menu entry, icon and manual pages" installed_files

check "the installed menu entry is valid" \
  desktop-file-validate /usr/share/applications/selrect.desktop

corners_answer() {
  local got expected
  got=$(printf '55.7558 37.6173 500 1000\n' | /usr/bin/selrect-corners)
  expected=$'N55°45\'37.07"\tE37°36\'47.89"\tN55°45\'4.69"\tE37°36\'47.90"\t'
  expected+=$'N55°45\'37.07"\tE37°37\'16.67"\tN55°45\'4.69"\tE37°37\'16.66"\t'
  [ "$got" = "$expected" ] || { echo "  got:      $got"; echo "  expected: $expected"; return 1; }
}
check "the installed selrect-corners computes the corners" corners_answer

window_shows() {
  # The installed program must reach the point of showing its window on a
  # real X server, with the libraries apt brought in.
  local work xvfb number app found=1
  work=$(mktemp -d)
  if ! StartXvfb "$work"; then
    rm -rf "$work"
    return 1
  fi
  xvfb=$XVFB_PID
  number=${XVFB_DISPLAY#:}
  mkdir -m 700 "$work/runtime"
  env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME DISPLAY=":$number" \
    XDG_RUNTIME_DIR="$work/runtime" /usr/bin/selrect >"$work/selrect.log" 2>&1 &
  app=$!
  for _ in $(seq 150); do
    if DISPLAY=":$number" xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
      found=0
      break
    fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  [ "$found" -eq 0 ] || cat "$work/selrect.log"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
  return "$found"
}
check "the installed selrect shows its window" window_shows

if [ "$was_installed" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq selrect >/dev/null
fi

echo "package-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
