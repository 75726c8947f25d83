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

bash scripts/deps.sh

packages=(xvfb xauth xdotool openbox x11-xkb-utils xclip locales python3)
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

# One session runs under the Russian locale (decimal comma).
if ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  $sudo sed -i -e 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 2 --target selrect selrect-corners

registered=$(ctest --test-dir "$build" -N -L e2e 2>/dev/null || true)
if grep -q 'e2e\.' <<<"$registered"; then
  ctest --test-dir "$build" -L e2e --output-on-failure
else
  python3 tests/e2e/selrect_e2e.py --selrect "$build/ui/selrect" \
    --corners "$build/tools/selrect-corners" all
fi
