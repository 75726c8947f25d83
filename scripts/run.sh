#!/usr/bin/env bash
# Installs what the window program needs and the machine lacks (the compiler,
# CMake, Qt 6 with its translations and the font; no test libraries), builds
# the program and its command-line companion selrect-corners, and starts the
# program. Installs Debian packages system-wide, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# A folder configured before (by scripts/test.sh or by hand) keeps its options.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSELRECT_TESTS=OFF -DSELRECT_BENCH=OFF >/dev/null
fi
cmake --build build -j "$(nproc)" --target selrect selrect-corners
# The newest, should an older build folder layout have left another copy.
corners=$(find build -type f -name selrect-corners -perm -u+x -printf '%T@ %p\n' | sort -nr |
  head -n 1 | cut -d' ' -f2-)
echo "selrect-corners is built: $corners"
exec ./build/ui/selrect "$@"
