#!/usr/bin/env bash
# Lines per second of selrect-corners on a generated input of valid lines.
# Usage: corners_throughput.sh path/to/selrect-corners [line count]
set -euo pipefail
export LC_ALL=C

tool=${1:?usage: corners_throughput.sh path/to/selrect-corners [line count]}
lines=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Centers over the whole globe, extents from 1 m to 50 km; a fixed seed keeps
# runs comparable.
awk -v n="$lines" 'BEGIN {
  srand(20240601)
  for (i = 0; i < n; i++)
    printf "%.6f %.6f %d %d\n", rand() * 170 - 85, rand() * 360 - 180,
           1 + int(rand() * 50000), 1 + int(rand() * 50000)
}' > "$work/in.txt"

start=$(date +%s%N)
status=0
"$tool" < "$work/in.txt" > "$work/out.txt" || status=$?
end=$(date +%s%N)

produced=$(wc -l < "$work/out.txt")
if [ "$status" -ne 0 ] || [ "$produced" -ne "$lines" ]; then
  echo "selrect-corners failed: exit status $status, $produced of $lines lines" >&2
  exit 1
fi
awk -v n="$lines" -v ns="$((end - start))" 'BEGIN {
  printf "selrect-corners: %d lines in %.3f s, %.0f lines/s\n", n, ns / 1e9, n / (ns / 1e9)
}'
