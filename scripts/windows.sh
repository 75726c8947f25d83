#!/usr/bin/env bash
# The Windows side, built and checked from Linux: cross-compiles both programs
# and every test suite that runs on Windows for 64-bit Windows with Debian's
# MinGW-w64 compiler against the Qt and GeographicLib in ../shared/winsdk,
# runs the suites under Wine, compares selrect-corners.exe's output with the
# Linux build's, runs one window session under Wine, and packs the zip and
# the installer. Installs from Debian's archive what it needs and the
# machine lacks; everything else stays in the build folder.
#
#   scripts/windows.sh [build|test|pack|all]    default: all
#     build   configure and build build-win/
#     test    build, then the suites, the comparison and the window session
#     pack    build, then the zip and the installer in build-win/dist/
#     all     test and pack
#
# Environment: SELRECT_WINSDK  the folder with qt6-mingw.tar.xz (default ../shared/winsdk)
#              SELRECT_LINUX_BUILD  the Linux build to compare with (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

what="${1:-all}"
case "$what" in build | test | pack | all) ;; *)
  echo "usage: $0 [build|test|pack|all]" >&2
  exit 2
  ;;
esac

sdkArchive="${SELRECT_WINSDK:-$root/../shared/winsdk}/qt6-mingw.tar.xz"
linuxBuild="${SELRECT_LINUX_BUILD:-build}"
build=build-win
jobs=$(nproc)

bash scripts/deps.sh --windows

# The SDK is read-only where it is kept: it is unpacked into the build folder,
# again whenever the archive is newer than the copy.
sdk="$root/$build/qt6-mingw"
if [ ! -f "$sdk/.unpacked" ] || [ "$sdkArchive" -nt "$sdk/.unpacked" ]; then
  if [ ! -f "$sdkArchive" ]; then
    echo "scripts/windows.sh: no Windows SDK at $sdkArchive (set SELRECT_WINSDK)" >&2
    exit 1
  fi
  rm -rf "$sdk"
  mkdir -p "$build"
  tar -C "$build" -xJf "$sdkArchive"
  touch "$sdk/.unpacked"
fi

# nlohmann-json is headers only: the Debian package's copy serves the target
# too, from a folder of its own so that no other Linux header is seen.
deps="$root/$build/deps"
if [ ! -f "$deps/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  rm -rf "$deps"
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/nlohmann "$deps/include/"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi

. scripts/wine-lib.sh

# GeographicLib is found through pkg-config, as on Linux, from the SDK only.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DSELRECT_TARGET_PREFIXES="$sdk;$deps" -DCMAKE_PREFIX_PATH="$deps" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$WINE" \
  -DSELRECT_GTEST_SOURCE=/usr/src/googletest \
  -DSELRECT_TESTS=ON -DSELRECT_BENCH=OFF -DSELRECT_WERROR=ON
cmake --build "$build" -j "$jobs"
