#!/usr/bin/env bash
# Installs what the tests need and the machine lacks, builds with warnings as
# errors, and runs every test: once in a plain build with the end-to-end
# sessions, once under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target briefly; then the Windows build of both programs and its
# suites under Wine, compared with the Linux build, packed and installed
# (scripts/windows.sh). Changes nothing on the machine beyond installing
# Debian packages; the Debian package check that installs ours is
# scripts/package-check.sh, which CI runs after this.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# Here a missing test library is an error, not a part left out.
required=(-DCMAKE_REQUIRE_FIND_PACKAGE_GTest=ON -DCMAKE_REQUIRE_FIND_PACKAGE_benchmark=ON)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${required[@]}" \
  -DSELRECT_TESTS=ON -DSELRECT_BENCH=ON -DSELRECT_WERROR=ON

# A library CMake does not find leaves its part out with a warning; here that
# is an error, said now rather than as an unknown target or a test that is
# never run further on.
parts=(
  "selrect:Qt 6 Widgets (qt6-base-dev)"
  "selrect-corners:nlohmann-json (nlohmann-json3-dev)"
  "ui_qt_tests:Qt 6 Test (qt6-base-dev) and GoogleTest (libgtest-dev)"
  "selrect_corners_tests:nlohmann-json (nlohmann-json3-dev)"
  "geodesy_bench:Google Benchmark (libbenchmark-dev) and GeographicLib (libgeographiclib-dev)"
  "window_commands_bench:Qt 6 Test (qt6-base-dev)"
)
targets=$(cmake --build build --target help)
missing=0
for part in "${parts[@]}"; do
  if ! grep -q "^${part%%:*}:" <<<"$targets"; then
    echo "scripts/test.sh: ${part%%:*} is not in the build: it needs ${part#*:}," \
      "which CMake did not find (scripts/deps.sh --test installs it)" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1

cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE e2e
bash scripts/e2e.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSELRECT_SANITIZE=ON "${required[@]}" \
  -DSELRECT_TESTS=ON -DSELRECT_BENCH=OFF -DSELRECT_WERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e

bash scripts/fuzz.sh 15

SELRECT_LINUX_BUILD=build bash scripts/windows.sh all
