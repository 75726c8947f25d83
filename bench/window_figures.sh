#!/usr/bin/env bash
# Figures of the window program as a whole process on an X server (Xvfb, no
# window manager), each against a bare Qt Widgets window of the same size
# built by the same toolchain:
#   - time from start to the window first shown (polled with xdotool, the
#     same way for both programs), median of the runs;
#   - peak resident memory (GNU time), median of the runs;
# and the time of a "Расчет" click and of a "Сохранить в .kml" click with its
# save, inside the program (window_commands_bench, median of many clicks).
#
# Usage: window_figures.sh path/to/selrect path/to/bare_window \
#                          path/to/window_commands_bench [runs] [clicks]
# Needs xvfb, xdotool and time (/usr/bin/time).
set -euo pipefail

selrect=${1:?usage: window_figures.sh selrect bare_window window_commands_bench [runs] [clicks]}
bare=${2:?usage: window_figures.sh selrect bare_window window_commands_bench [runs] [clicks]}
commands=${3:?usage: window_figures.sh selrect bare_window window_commands_bench [runs] [clicks]}
runs=${4:-15}
clicks=${5:-2000}

for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "window_figures.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT

. "$(dirname "$0")/../scripts/xvfb-lib.sh"
StartXvfb "$work"
xvfb=$XVFB_PID
export DISPLAY=$XVFB_DISPLAY
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8

selrect_title="Расчет координат прямоугольной области"
bare_title="selrect bare window"

# One whole run: start under GNU time, poll until the window is viewable,
# let it settle, end it. Prints "milliseconds-to-shown peak-kilobytes".
run_once() {
  local program=$1 title=$2 timer start shown pid
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/rss" "$program" >"$work/out" 2>&1 &
  timer=$!
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    # A pause between polls keeps the poller from taking a core away from
    # the program it times.
    sleep 0.01
    # An ended child stays a zombie until waited for, so kill -0 alone
    # would wait for ever: a program that shows nothing in 30 s has failed.
    if ! kill -0 "$timer" 2>/dev/null || [ $(($(date +%s%N) - start)) -gt 30000000000 ]; then
      echo "window_figures.sh: $program did not show its window:" >&2
      cat "$work/out" >&2
      exit 1
    fi
  done
  shown=$(date +%s%N)
  # Painting and the first round of events belong to the peak as well.
  sleep 0.5
  pid=$(xdotool search --onlyvisible --name "^$title\$" getwindowpid)
  kill "$pid"
  wait "$timer" 2>/dev/null || true
  echo "$(((shown - start) / 1000000)) $(tail -n 1 "$work/rss")"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Warm the file cache and the font cache once; these runs are not counted.
run_once "$selrect" "$selrect_title" >/dev/null
run_once "$bare" "$bare_title" >/dev/null

: >"$work/selrect.txt"
: >"$work/bare.txt"
for _ in $(seq "$runs"); do
  run_once "$selrect" "$selrect_title" >>"$work/selrect.txt"
  run_once "$bare" "$bare_title" >>"$work/bare.txt"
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
echo "Inside the program (offscreen), $clicks clicks each:"
QT_QPA_PLATFORM=offscreen "$commands" "$clicks" | sed 's/^/  /'
