#!/usr/bin/env bash
# Installs what the window program needs and the machine lacks (the compiler,
# CMake, Qt 6 and the font; no test libraries), builds the program, and
# starts it. Installs Debian packages system-wide, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# A folder configured before (by scripts/test.sh or by hand) keeps its options.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSELRECT_TESTS=OFF -DSELRECT_BENCH=OFF >/dev/null
fi
cmake --build build -j "$(nproc)" --target selrect
exec ./build/ui/selrect "$@"
