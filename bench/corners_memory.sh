#!/usr/bin/env bash
# Peak memory and time of selrect-corners on long inputs: 10 million lines in
# geojson (memory must stay flat as the line count grows) and single lines of
# 50 to 200 MB (time linear, memory flat). Prints figures; asserts nothing.
# Usage: corners_memory.sh path/to/selrect-corners [line count]
set -euo pipefail
export LC_ALL=C

tool=${1:?usage: corners_memory.sh path/to/selrect-corners [line count]}
lines=${2:-10000000}

# Runs the command with standard input from the pipe feeding this function
# and prints the wall time and the child's peak resident set size.
measure() {
  python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
status = subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL).returncode
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"{sys.argv[1]:<34} {seconds:8.2f} s  peak {peak:7.1f} MiB  exit {status}")
' "$@"
}

centers() {
  awk -v n="$1" 'BEGIN {
    srand(20240601)
    for (i = 0; i < n; i++)
      printf "%.6f %.6f %d %d area %d\n", rand() * 170 - 85, rand() * 360 - 180,
             1 + int(rand() * 50000), 1 + int(rand() * 50000), i
  }'
}

long_line() {
  printf '%s' "$2"
  head -c "$1" /dev/zero | tr '\0' '9'
  printf '\n55.75 37.62 200 200\n'
}

echo "selrect-corners: lines in geojson"
for n in $((lines / 100)) $((lines / 10)) "$lines"; do
  centers "$n" | measure "$n lines, --format geojson" "$tool" --format geojson
done
centers "$lines" | measure "$lines lines, tsv" "$tool"

echo "selrect-corners: one long line, then a short one"
for mb in 50 100 200; do
  long_line $((mb * 1000000)) "" | measure "$mb MB line" "$tool"
  long_line $((mb * 1000000)) "1 2 3 " | measure "\"1 2 3 \" + $mb MB" "$tool"
done
