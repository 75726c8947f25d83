#!/usr/bin/env bash
# Lines per second of selrect-corners on a generated input of valid lines,
# and corners per second against PROJ's geod computing the same corners on
# the same sphere (four direct problems per rectangle), in the same run.
# Usage: corners_throughput.sh path/to/selrect-corners [line count]
set -euo pipefail
export LC_ALL=C

tool=${1:?usage: corners_throughput.sh path/to/selrect-corners [line count]}
lines=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Centers over the whole globe, extents from 1 m to 50 km; a fixed seed keeps
# runs comparable. The same rectangles as geod input: from the center along
# the four bearings (-a, 180 + a, a, 180 - a with a = atan2(H/2, V/2), in the
# order selrect-corners writes LT, LD, RT, RD) over the half diagonal.
awk -v n="$lines" -v geod="$work/geod.txt" 'BEGIN {
  srand(20240601)
  deg = 45 / atan2(1, 1)
  for (i = 0; i < n; i++) {
    lat = sprintf("%.6f", rand() * 170 - 85)
    lon = sprintf("%.6f", rand() * 360 - 180)
    h = 1 + int(rand() * 50000)
    v = 1 + int(rand() * 50000)
    printf "%s %s %d %d\n", lat, lon, h, v
    a = atan2(h / 2, v / 2) * deg
    d = sqrt((h / 2) ^ 2 + (v / 2) ^ 2)
    printf "%s %s %.12f %.6f\n%s %s %.12f %.6f\n%s %s %.12f %.6f\n%s %s %.12f %.6f\n",
           lat, lon, -a, d, lat, lon, 180 + a, d, lat, lon, a, d, lat, lon, 180 - a, d > geod
  }
}' > "$work/in.txt"

# Wall time, and user + system CPU time, which other load on the machine
# disturbs far less; both are compared.
TIMEFORMAT='%R %U %S'
timed() {
  local times=$1
  shift
  { time "$@" 2>"$work/stderr" ; } 2>"$times"
}
cpu() {
  awk '{ printf "%.3f", $2 + $3 }' "$1"
}
wall() {
  awk '{ printf "%.3f", $1 }' "$1"
}

status=0
timed "$work/ours.time" "$tool" < "$work/in.txt" > "$work/out.txt" || status=$?

produced=$(wc -l < "$work/out.txt")
if [ "$status" -ne 0 ] || [ "$produced" -ne "$lines" ]; then
  echo "selrect-corners failed: exit status $status, $produced of $lines lines" >&2
  exit 1
fi
echo "selrect-corners: $lines lines ($((4 * lines)) corners) in $(wall "$work/ours.time") s" \
  "(CPU $(cpu "$work/ours.time") s)"

if ! command -v geod >/dev/null 2>&1; then
  echo "geod: not installed (Debian package proj-bin); no comparison"
  exit 0
fi
timed "$work/geod.time" geod +a=6371000 +es=0 -f %.10f < "$work/geod.txt" > "$work/geod-out.txt"
geodLines=$(wc -l < "$work/geod-out.txt")
if [ "$geodLines" -ne $((4 * lines)) ]; then
  echo "geod failed: $geodLines of $((4 * lines)) lines" >&2
  exit 1
fi
echo "geod +a=6371000 +es=0: $((4 * lines)) corners in $(wall "$work/geod.time") s" \
  "(CPU $(cpu "$work/geod.time") s)"
awk -v ours="$(wall "$work/ours.time")" -v theirs="$(wall "$work/geod.time")" \
    -v oursCpu="$(cpu "$work/ours.time")" -v theirsCpu="$(cpu "$work/geod.time")" 'BEGIN {
  printf "selrect-corners throughput per corner: %.2f times geod'"'"'s (by CPU time: %.2f)\n",
         theirs / ours, theirsCpu / oursCpu
}'
