# Sourced by the scripts that run Windows programs: a Wine prefix of the
# build's own, and the folders Windows looks up DLLs in. Expects $root,
# $build and $sdk.

WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
export WINEPREFIX="$root/$build/wine-prefix"
export WINEDEBUG=-all
# No desktop integration and no Mono or Gecko prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A Linux path as Wine sees it: the whole file system is drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Qt's DLLs and the MinGW runtime that they and the programs load.
gccRuntime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$(winpath "$sdk/bin");$(winpath "$gccRuntime");$(winpath /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
export QT_PLUGIN_PATH="$(winpath "$sdk/plugins")"
