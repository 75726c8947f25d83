#!/usr/bin/env bash
# Runs the end-to-end sessions: the window program under a private X server
# with a window manager, driven with real X input (tests/e2e). Installs from
# Debian's archive whatever the sessions need and the machine lacks, builds
# the two programs, and runs the sessions through CTest (label e2e) when the
# build has them registered, otherwise directly.
#
#   scripts/e2e.sh [build folder]      default: build
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"

bash scripts/deps.sh --e2e

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 2 --target selrect selrect-corners

registered=$(ctest --test-dir "$build" -N -L e2e 2>/dev/null || true)
if grep -q 'e2e\.' <<<"$registered"; then
  ctest --test-dir "$build" -L e2e --output-on-failure
else
  python3 tests/e2e/selrect_e2e.py --selrect "$build/ui/selrect" \
    --corners "$build/cli/selrect-corners" all
fi
