#!/usr/bin/env bash
# Figures of the window program as a whole process on an X server (Xvfb, no
# window manager), each against a bare Qt Widgets window of the same size
# built by the same toolchain:
#   - time from start to the window first shown (mapped, as the X server
#     reports it to a listening client), median of the runs;
#   - peak resident memory (GNU time), median of the runs;
# and the time of a "Расчет" click and of a "Сохранить в .kml" click with its
# save, inside the program (window_commands_bench, median of many clicks).
# Given the label window (the bare window with one word of text), its figures
# come too: the part that any window showing text pays for its fonts.
#
# Usage: window_figures.sh path/to/selrect path/to/bare_window \
#                          path/to/window_commands_bench [runs] [clicks] \
#                          [path/to/label_window]
# Needs xvfb, xev (x11-utils), xdotool and time (/usr/bin/time).
set -euo pipefail

selrect=${1:?usage: window_figures.sh selrect bare_window window_commands_bench [runs] [clicks]}
bare=${2:?usage: window_figures.sh selrect bare_window window_commands_bench [runs] [clicks]}
commands=${3:?usage: window_figures.sh selrect bare_window window_commands_bench [runs] [clicks]}
runs=${4:-15}
clicks=${5:-2000}
label=${6:-}

for tool in Xvfb xev xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "window_figures.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
watcher=""
trap '[ -z "$watcher" ] || { pkill -P "$watcher"; kill "$watcher"; } 2>/dev/null
      [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT

. "$(dirname "$0")/../../scripts/xvfb-lib.sh"
StartXvfb "$work"
xvfb=$XVFB_PID
export DISPLAY=$XVFB_DISPLAY
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8

selrect_title="Расчет координат прямоугольной области"
bare_title="selrect bare window"
label_title="selrect label window"

# When each top-level window is mapped, from one X client that listens on the
# root window: no poller starts a process between the program's steps, and
# the time is taken as the server reports the map, not at the next poll.
mkfifo "$work/maps"
exec 4<>"$work/maps"
(xev -root -event substructure | while IFS= read -r line; do
  case $line in MapNotify*) echo "$EPOCHREALTIME" >&4 ;; esac
done) &
watcher=$!
sleep 0.2

microseconds() { local t=${1/./}; echo $((10#$t)); }

# One whole run: start under GNU time, wait until its window is mapped, let
# it settle, end it. Prints "milliseconds-to-shown peak-kilobytes".
run_once() {
  local program=$1 title=$2 timer start shown stale
  # A window mapped by an earlier run after its first is not this run's.
  while read -r -t 0.05 stale <&4; do :; done
  start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/rss" "$program" >"$work/out" 2>&1 &
  timer=$!
  # A program that shows nothing in 30 s has failed.
  if ! read -r -t 30 shown <&4; then
    echo "window_figures.sh: $program did not show its window:" >&2
    cat "$work/out" >&2
    exit 1
  fi
  # Painting and the first round of events belong to the peak as well.
  sleep 0.5
  if ! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
    echo "window_figures.sh: the window mapped was not $program's \"$title\"" >&2
    exit 1
  fi
  pkill -P "$timer"
  wait "$timer" 2>/dev/null || true
  echo "$((($(microseconds "$shown") - $(microseconds "$start")) / 1000)) $(tail -n 1 "$work/rss")"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Warm the file cache and the font cache once; these runs are not counted.
run_once "$selrect" "$selrect_title" >/dev/null
run_once "$bare" "$bare_title" >/dev/null
[ -z "$label" ] || run_once "$label" "$label_title" >/dev/null

: >"$work/selrect.txt"
: >"$work/bare.txt"
: >"$work/label.txt"
for _ in $(seq "$runs"); do
  run_once "$selrect" "$selrect_title" >>"$work/selrect.txt"
  run_once "$bare" "$bare_title" >>"$work/bare.txt"
  [ -z "$label" ] || run_once "$label" "$label_title" >>"$work/label.txt"
done

selrect_ms=$(cut -d' ' -f1 "$work/selrect.txt" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare.txt" | median)
selrect_kb=$(cut -d' ' -f2 "$work/selrect.txt" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare.txt" | median)

echo "Whole processes on Xvfb without a window manager, median of $runs runs each:"
awk -v s="$selrect_ms" -v b="$bare_ms" 'BEGIN {
  printf "  start to window shown: selrect %.0f ms, bare window %.0f ms, ratio %.2f\n", s, b, s / b }'
awk -v s="$selrect_kb" -v b="$bare_kb" 'BEGIN {
  printf "  peak RSS:              selrect %.1f MiB, bare window %.1f MiB, ratio %.2f\n",
         s / 1024, b / 1024, s / b }'
if [ -n "$label" ]; then
  label_ms=$(cut -d' ' -f1 "$work/label.txt" | median)
  label_kb=$(cut -d' ' -f2 "$work/label.txt" | median)
  awk -v l="$label_ms" -v b="$bare_ms" -v lk="$label_kb" -v bk="$bare_kb" -v s="$selrect_ms" -v sk="$selrect_kb" 'BEGIN {
    printf "  label window (one word of text): %.0f ms, %.1f MiB; against the bare window %.2f and %.2f;\n", l, lk / 1024, l / b, lk / bk
    printf "                                   selrect against it %.2f and %.2f\n", s / l, sk / lk }'
fi
echo "Inside the program (offscreen), $clicks clicks each:"
QT_QPA_PLATFORM=offscreen "$commands" "$clicks" | sed 's/^/  /'
