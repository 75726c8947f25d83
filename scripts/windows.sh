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
#     pack    build the programs, then the zip and the installer in
#             build-win/dist/, and install and uninstall under Wine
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

# The SDK is kept beside the project: beside this checkout, or beside the
# repository a clone was made from.
sdkFolder="${SELRECT_WINSDK:-}"
if [ -z "$sdkFolder" ]; then
  sdkFolder="$root/../shared/winsdk"
  origin=$(git config --get remote.origin.url 2>/dev/null || true)
  if [ ! -d "$sdkFolder" ] && [ -n "$origin" ] && [ -d "$origin/../shared/winsdk" ]; then
    sdkFolder="$origin/../shared/winsdk"
  fi
fi
sdkArchive="$sdkFolder/qt6-mingw.tar.xz"
linuxBuild="${SELRECT_LINUX_BUILD:-build}"
build=build-win
jobs=$(nproc)

bash scripts/deps.sh --windows
# The Windows programs choose their platform as on Windows: the window tests
# name offscreen themselves, the window sessions need the X server.
unset QT_QPA_PLATFORM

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
# Packing needs the two programs only; everything else needs the test suites too.
if [ "$what" = pack ]; then
  cmake --build "$build" -j "$jobs" --target selrect selrect-corners
else
  cmake --build "$build" -j "$jobs"
fi
version=$(sed -n 's/^project(selrect VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# --- test ----------------------------------------------------------------------
# The Linux build's two programs, which the Windows ones are compared with;
# a folder nobody configured yet is configured as scripts/run.sh does.
linux_programs() {
  if [ ! -f "$linuxBuild/CMakeCache.txt" ]; then
    cmake -S . -B "$linuxBuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSELRECT_TESTS=OFF -DSELRECT_BENCH=OFF >/dev/null
  fi
  cmake --build "$linuxBuild" -j "$jobs" --target selrect selrect-corners >/dev/null
}

run_tests() {
  # The suites, each as one process under Wine; the window suites on Qt's
  # offscreen platform (their test properties say so).
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE e2e
  compare_corners
  check_corners_windows
  window_sessions
}

# selrect-corners.exe and the Linux build give the same bytes for the same
# lines: the test inputs, and seeded random lines in both number notations.
# In the geometry formats a side gets a point every few kilometres at a 1 m
# tolerance, and thin rectangles a finer one: there the random lines keep
# to extents up to 100 km, and a shorter list goes up to 20,000 km at 1 km.
# On the WGS84 ellipsoid the geodesics are GeographicLib's, whose
# trigonometry is each system's C library: the corner texts agree, the
# outlines' numbers only to about 1e-7 degrees, so only tsv is compared there.
compare_corners() {
  local linux="$linuxBuild/cli/selrect-corners" work="$build/compare"
  linux_programs
  rm -rf "$work" && mkdir -p "$work"
  cp tests/cli/data/tsv_lines.txt "$work/test-lines.txt"
  python3 scripts/corners-inputs.py 20261217 20000 >"$work/random.txt"
  python3 scripts/corners-inputs.py 20261218 5000 1e5 >"$work/random-100km.txt"
  python3 scripts/corners-inputs.py 20261219 500 >"$work/random-500.txt"
  # Centers over Russia's Gauss-Krueger zones, for --crs: PROJ's numbers come
  # through each system's own trigonometry, and the millimetres they are
  # written to are the same.
  awk 'BEGIN { srand(20261220); for (i = 0; i < 2000; i++)
    printf "%.6f %.6f %d %d\n", 42 + rand() * 35, 20 + rand() * 160, 1 + int(rand() * 20000),
           1 + int(rand() * 20000) }' >"$work/russia.txt"
  local failed=0 runs=0 lines=0 input format options
  while read -r input format options; do
    # shellcheck disable=SC2086 # the options are words
    "$linux" --format "$format" $options <"$work/$input" >"$work/out.linux" 2>"$work/err.linux" || true
    # shellcheck disable=SC2086
    "$WINE" "$build/cli/selrect-corners.exe" --format "$format" $options <"$work/$input" \
      >"$work/out.win" 2>"$work/err.win" || true
    # With --crs the corners are WGS 84's, whose degrees in csv and whose
    # plane numbers go through each system's trigonometry: there the numbers
    # are held to a micrometre, everything else to the byte.
    local same=1
    rm -f "$work/numbers"
    case " $options " in
    *" --crs "*)
      python3 scripts/compare-numbers.py "$work/out.linux" "$work/out.win" 1e-6 >"$work/numbers" ||
        same=0
      ;;
    *) cmp -s "$work/out.linux" "$work/out.win" || same=0 ;;
    esac
    if [ "$same" -eq 0 ] || ! cmp -s "$work/err.linux" "$work/err.win"; then
      echo "selrect-corners.exe --format $format $options differs from Linux on $input:" >&2
      cmp "$work/out.linux" "$work/out.win" >&2 || true
      [ ! -s "$work/numbers" ] || cat "$work/numbers" >&2
      cmp "$work/err.linux" "$work/err.win" >&2 || true
      head -c 10M "$work/out.linux" >"$work/$input.$format.linux"
      head -c 10M "$work/out.win" >"$work/$input.$format.win"
      failed=1
    fi
    runs=$((runs + 1))
    lines=$((lines + $(wc -l <"$work/$input")))
  done <<'RUNS'
test-lines.txt tsv
test-lines.txt csv
test-lines.txt wkt
test-lines.txt geojson
test-lines.txt kml
random.txt tsv
random-100km.txt csv
random-100km.txt wkt
random-100km.txt geojson
random-100km.txt kml
random-100km.txt tsv --ellipsoid wgs84
random-500.txt wkt --tolerance 1000
russia.txt csv --crs sk42
russia.txt tsv --crs gsk2011
russia.txt wkt --crs sk95
random-500.txt tsv --crs utm
RUNS
  rm -f "$work"/out.* "$work"/err.* "$work/numbers"
  [ "$failed" -eq 0 ] || return 1
  echo "selrect-corners.exe: the same bytes as on Linux, standard output and standard error," \
    "in $runs runs of $lines lines in all (with --crs the numbers within 1e-6)"
}

# What only selrect-corners.exe meets: arguments outside the 8-bit code page,
# a reader that goes away, a TEMP that names no folder, and a console, whose
# text it must write and read as the console expects (here a Russian one,
# code page 866 unless the program says otherwise).
check_corners_windows() {
  local linux="$linuxBuild/cli/selrect-corners" exe="$build/cli/selrect-corners.exe"
  local work="$build/compare/windows" line="55.75 37.62 200 200 Красная площадь"
  mkdir -p "$work"
  # U+060C, two bytes in UTF-8: refused as on Linux, where it is no one character.
  local status=0
  echo "$line" | "$WINE" "$exe" --separator ، >/dev/null 2>"$work/err.win" || status=$?
  echo "$line" | "$linux" --separator ، >/dev/null 2>"$work/err.linux" || true
  if [ "$status" -ne 2 ] || ! cmp -s "$work/err.win" "$work/err.linux"; then
    echo "selrect-corners.exe --separator ، ended with $status, not as on Linux" >&2
    return 1
  fi
  # A reader that stops early: the reason is the broken pipe, as on Linux
  # with SIGPIPE ignored.
  python3 scripts/corners-inputs.py 20261220 20000 >"$work/lines.txt"
  python3 - "$WINE" "$exe" "$work/lines.txt" <<'PY'
import subprocess, sys
run = subprocess.Popen(sys.argv[1:3], stdin=open(sys.argv[3], "rb"), stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE)
run.stdout.read(10)
run.stdout.close()
errors = [line for line in run.stderr.read().decode().splitlines() if not line.startswith("line ")]
status = run.wait()
if status != 1 or errors != ["selrect-corners: cannot write the output: Broken pipe"]:
    sys.exit(f"selrect-corners.exe into a closed pipe: exit {status}, {errors}")
PY
  # Without a folder for its scratch file the kml still holds every center.
  TEMP='C:\no such folder' TMP='C:\no such folder' "$WINE" "$exe" --format kml \
    <"$work/lines.txt" >"$work/out.win" 2>/dev/null || true
  "$linux" --format kml <"$work/lines.txt" >"$work/out.linux" 2>/dev/null || true
  if ! cmp -s "$work/out.win" "$work/out.linux"; then
    echo "selrect-corners.exe --format kml without a TEMP folder differs from Linux" >&2
    return 1
  fi
  # A console: Wine makes one of a terminal. What the program writes there
  # reads right, and a Cyrillic argument is echoed as given.
  echo "$line" >"$work/line.txt"
  local shown
  shown=$(LC_ALL=ru_RU.UTF-8 script -qec "'$WINE' '$exe' --format kml <'$work/line.txt'" /dev/null)
  case "$shown" in *"<name>Красная площадь</name>"*) ;; *)
    echo "selrect-corners.exe in a console shows: $shown" >&2
    return 1
    ;;
  esac
  shown=$(LC_ALL=ru_RU.UTF-8 script -qec "'$WINE' '$exe' <'$work/line.txt'" /dev/null)
  case "$shown" in *"N55°45'3.24\""*) ;; *)
    echo "selrect-corners.exe in a console shows: $shown" >&2
    return 1
    ;;
  esac
  shown=$(LC_ALL=ru_RU.UTF-8 script -qec "'$WINE' '$exe' --format=кмл </dev/null" /dev/null || true)
  case "$shown" in *"unknown format 'кмл'"*) ;; *)
    echo "selrect-corners.exe in a console shows: $shown" >&2
    return 1
    ;;
  esac
  rm -rf "$work"
  echo "selrect-corners.exe: Unicode arguments, a closed pipe, no TEMP folder and a Russian" \
    "console as on Linux"
}

# The window program under Wine and a private X server, driven by keys as a
# person works, saves the same KML bytes as the Linux build's window.
window_sessions() {
  local linux="$linuxBuild/ui/selrect"
  linux_programs
  python3 tests/e2e/selrect_e2e.py --selrect "$linux" --corners "$linuxBuild/cli/selrect-corners" \
    --wine "$WINE" --wine-selrect "$build/ui/selrect.exe" \
    --wine-prefix "$root/$build/e2e-wine-prefix" wine
}

# --- pack ------------------------------------------------------------------------
stage="$build/dist/selrect-$version-windows-x64"
zipFile="$build/dist/selrect-$version-windows-x64.zip"
installer="$build/dist/selrect-$version-windows-x64-setup.exe"

pack() {
  rm -rf "$build/dist" && mkdir -p "$stage"/{platforms,styles,fonts,translations,proj}
  local strip=x86_64-w64-mingw32-strip
  $strip -o "$stage/selrect.exe" "$build/ui/selrect.exe"
  $strip -o "$stage/selrect-corners.exe" "$build/cli/selrect-corners.exe"
  cp "$sdk"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
  cp "$sdk/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$sdk/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  cp "$gccRuntime/libstdc++-6.dll" "$gccRuntime/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
  cp "$build"/ui/fonts/* "$stage/fonts/"
  # PROJ's database of coordinate systems and datum shifts, which both
  # programs point PROJ at when they start.
  cp "$sdk/share/proj/proj.db" "$stage/proj/"
  cp /usr/share/qt6/translations/qtbase_*.qm "$stage/translations/"
  cp packaging/windows/qt.conf "$stage/"
  sed "s/@VERSION@/$version/" packaging/windows/README.txt | sed 's/$/\r/' >"$stage/README.txt"
  cp "$build/ui/qt/selrect.ico" "$build/dist/"
  copy_licenses "$stage/licenses"

  # Stored with their times set to the commit's, in name order: the same
  # commit gives the same zip.
  local time="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}"
  find "$stage" -exec touch -h -d "@$time" {} +
  (cd "$build/dist" && find "$(basename "$stage")" | LC_ALL=C sort |
    zip -X -q -9 "$(basename "$zipFile")" -@)

  # The uninstaller removes exactly the files the installer wrote.
  local list="$build/dist/files.nsh"
  (cd "$stage" && find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g' |
    sed 's|.*|  Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g' |
    sed 's|.*|  RMDir "$INSTDIR\\&"|') >"$list"
  local size
  size=$(du -sk --apparent-size "$stage" | cut -f1)
  makensis -V2 -DVERSION="$version" -DSTAGE="$root/$stage" -DOUTFILE="$root/$installer" \
    -DFILELIST="$root/$list" -DICON="$root/$build/dist/selrect.ico" -DSIZE_KB="$size" \
    packaging/windows/selrect.nsi
  ls -l "$zipFile" "$installer" | awk '{print $5, $9}'
}

# The licence texts of everything the packages ship, each as the Debian
# package it was built from states it: Qt (LGPL-3, which builds on GPL-3)
# and its translations, GeographicLib, PROJ and SQLite (built into both
# programs), nlohmann-json (built into selrect-corners.exe), the MinGW runtime (GCC's runtime library with its
# exception, winpthreads), and the font (beside it in fonts/).
LICENSES=(
  "/usr/share/doc/libqt6core6/copyright:Qt-copyright.txt"
  "/usr/share/doc/qt6-translations-l10n/copyright:Qt-translations-copyright.txt"
  "/usr/share/common-licenses/LGPL-3:LGPL-3.txt"
  "/usr/share/common-licenses/GPL-3:GPL-3.txt"
  "qt6-mingw/share/doc/GeographicLib/html/LICENSE.txt:GeographicLib-LICENSE.txt"
  "qt6-mingw/share/doc/proj/COPYING:PROJ-COPYING.txt"
  "/usr/share/doc/libsqlite3-0/copyright:SQLite-copyright.txt"
  "/usr/share/doc/nlohmann-json3-dev/copyright:nlohmann-json-copyright.txt"
  "/usr/share/doc/gcc-mingw-w64-base/copyright:GCC-runtime-copyright.txt"
  "/usr/share/doc/mingw-w64-common/copyright:mingw-w64-copyright.txt"
)

copy_licenses() {
  local folder="$1" entry source
  mkdir -p "$folder"
  for entry in "${LICENSES[@]}"; do
    source="${entry%%:*}"
    [ "${source#/}" != "$source" ] || source="$root/$build/$source"
    # Read on Windows, where Notepad before 2018 wants CR LF.
    sed 's/$/\r/' "$source" >"$folder/${entry##*:}"
  done
  sed 's/$/\r/' packaging/windows/LICENSES.txt >"$folder/README.txt"
}

# The installer under Wine as a user runs it silently: the programs land in
# the user's own programs folder with a Start-menu entry, the installed
# window program starts, and the uninstaller takes all of it away again.
check_installer() {
  local -x WINEPATH="" QT_PLUGIN_PATH=""
  local local_app_data roaming
  local_app_data=$(unix_folder '%LOCALAPPDATA%')
  roaming=$(unix_folder '%APPDATA%')
  local programs="$local_app_data/Programs/selrect"
  local menu="$roaming/Microsoft/Windows/Start Menu/Programs/selrect.lnk"
  check_installer_language ru_RU.UTF-8 "Установка"
  check_installer_language en_US.UTF-8 "Setup"
  "$WINE" "$installer" /S
  wait_for "the installed programs" test -f "$programs/selrect.exe"
  wait_for "the Start-menu entry" test -f "$menu"
  local out
  out=$(echo "55.75 37.62 200 200" | "$WINE" "$programs/selrect-corners.exe")
  [ -n "$out" ] || { echo "the installed selrect-corners.exe wrote nothing" >&2; return 1; }
  window_starts "$programs/selrect.exe"
  check_running_refused "$programs" "$menu"
  "$WINE" "$programs/uninstall.exe" /S
  wait_for "the uninstaller to remove the programs" test ! -e "$programs"
  wait_for "the uninstaller to remove the Start-menu entry" test ! -e "$menu"
  echo "installer: installed silently, the window started, the uninstaller removed it all"
}

# The installer speaks the system's language: Russian under ru_RU, English
# under any other. Its window's title tells which; it is then cancelled.
check_installer_language() {
  local lang="$1" expected="$2" title
  "$WINESERVER" -w
  title=$(LC_ALL="$lang" LANG="$lang" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" "$2" >/dev/null 2>&1 &
    program=$!
    window=$(timeout 90 xdotool search --sync --onlyvisible --name "selrect" | head -1)
    [ -z "$window" ] || xdotool getwindowname "$window"
    kill "$program" 2>/dev/null
    "$3" -k 2>/dev/null || true
  ' bash "$WINE" "$installer" "$WINESERVER")
  case "$title" in *"$expected"*) ;; *)
    echo "the installer under $lang is titled \"$title\", expected \"$expected\"" >&2
    return 1
    ;;
  esac
  echo "installer: \"$title\" under $lang"
}

# While the window program runs, neither the installer nor the uninstaller
# changes anything: run silently, both end with 3. The uninstaller runs in
# place (_?=), as its copy in the temporary folder would, so that its exit
# code is seen.
check_running_refused() {
  local programs="$1" menu="$2" key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\selrect'
  local before after
  before=$(cd "$programs" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort)
  "$WINESERVER" -w
  LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" "$2/selrect.exe" >/dev/null 2>&1 &
    program=$!
    if ! timeout 90 xdotool search --sync --onlyvisible --classname selrect >/dev/null; then
      echo "$2/selrect.exe: no window within 90 s" >&2
      kill "$program"
      exit 1
    fi
    installed=0 removed=0
    "$1" "$3" /S || installed=$?
    "$1" "$2/uninstall.exe" /S "_?=$4" || removed=$?
    kill "$program" 2>/dev/null
    "$5" -k 2>/dev/null || true
    if [ "$installed" -ne 3 ] || [ "$removed" -ne 3 ]; then
      echo "beside the running program the installer ended with $installed," \
        "the uninstaller with $removed; expected 3 and 3" >&2
      exit 1
    fi
  ' bash "$WINE" "$programs" "$installer" "$(winpath "$programs")" "$WINESERVER"
  after=$(cd "$programs" && find . -type f -printf '%p %s %T@\n' | LC_ALL=C sort)
  if [ "$before" != "$after" ] || [ ! -f "$menu" ] || ! "$WINE" reg query "$key" >/dev/null 2>&1; then
    echo "the installer or the uninstaller changed the running program's files or entries" >&2
    return 1
  fi
  echo "installer: refused to install or uninstall beside the running program, changed nothing"
}

# The zip runs where it is unpacked, also in a folder whose path holds
# Cyrillic letters and spaces: nothing it loads is looked up elsewhere (the
# DLL search path of the build is not set here).
check_zip() {
  local -x WINEPATH="" QT_PLUGIN_PATH=""
  local folder="$root/$build/dist/Папка с пробелами"
  rm -rf "$folder" && mkdir -p "$folder"
  unzip -q "$zipFile" -d "$folder"
  local unpacked
  unpacked="$folder/$(basename "$stage")"
  local entry
  for entry in "${LICENSES[@]}" ":README.txt"; do
    [ -s "$unpacked/licenses/${entry##*:}" ] || {
      echo "the zip lacks licenses/${entry##*:}" >&2
      return 1
    }
  done
  [ -s "$unpacked/fonts/DejaVu-LICENSE.txt" ] || {
    echo "the zip lacks the font's licence" >&2
    return 1
  }
  local out
  out=$(echo "55.75 37.62 200 200" | "$WINE" "$unpacked/selrect-corners.exe")
  [ -n "$out" ] || { echo "selrect-corners.exe from the zip wrote nothing" >&2; return 1; }
  # PROJ's database beside the program, found through a path with Cyrillic
  # letters and spaces, and no PROJ_DATA to lean on.
  out=$(echo "55.75 37.62 200 200" | env -u PROJ_DATA -u PROJ_LIB "$WINE" "$unpacked/selrect-corners.exe" --crs sk42)
  case "$out" in
  *"6181793.980	7413364.202"*) ;;
  *) echo "selrect-corners.exe --crs sk42 from the zip gave: $out" >&2; return 1 ;;
  esac
  window_starts "$unpacked/selrect.exe"
  rm -rf "$folder"
  echo "zip: both programs run from \"$folder\""
}

# A folder of the Wine prefix named by a Windows environment variable, as a
# Linux path.
unix_folder() {
  local windows
  windows=$("$WINE" cmd /c echo "$1" | tr -d '\r')
  "$WINE" winepath -u "$windows" | sed 's|/$||'
}

# Polls for up to a minute: Wine starts programs and the uninstaller's copy
# of itself in the background.
wait_for() {
  local what="$1" i
  shift
  for i in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  echo "scripts/windows.sh: timed out waiting for $what" >&2
  return 1
}

# The window program opens its window, titled as it should be, under a
# private X server; then it is ended. A Wine server that earlier programs
# started without a display would keep the window from every screen: it is
# let go first.
window_starts() {
  "$WINESERVER" -w
  LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" "$2" >/dev/null 2>&1 &
    program=$!
    found=0
    timeout 90 xdotool search --sync --onlyvisible --name "^$3\$" >/dev/null && found=1
    kill "$program" 2>/dev/null
    "$4" -k 2>/dev/null || true
    [ "$found" -eq 1 ] || { echo "$2: no window titled \"$3\" within 90 s" >&2; exit 1; }
  ' bash "$WINE" "$1" "Расчет координат прямоугольной области" "$WINESERVER"
}

case "$what" in
  build) ;;
  test) run_tests ;;
  pack)
    pack
    check_zip
    check_installer
    ;;
  all)
    run_tests
    pack
    check_zip
    check_installer
    ;;
esac
