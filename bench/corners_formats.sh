#!/usr/bin/env bash
# CPU time of selrect-corners in every format against tsv on the same
# ordinary lines (centers over the globe, extents from 1 m to 50 km, a name on
# every other line). Prints each format's user + system time and its ratio to
# tsv, the median of a few runs; asserts nothing.
# Usage: corners_formats.sh path/to/selrect-corners [line count] [runs]
set -euo pipefail
export LC_ALL=C

tool=${1:?usage: corners_formats.sh path/to/selrect-corners [line count] [runs]}
lines=${2:-200000}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN {
  srand(20240601)
  for (i = 0; i < n; i++)
    printf "%.6f %.6f %d %d%s\n", rand() * 170 - 85, rand() * 360 - 180,
           1 + int(rand() * 50000), 1 + int(rand() * 50000), i % 2 ? " area " i : ""
}' > "$work/in.txt"

# The median user + system CPU seconds of `runs` runs of one format.
cpu() {
  python3 - "$work/in.txt" "$runs" "$tool" "$@" <<'PY'
import resource, statistics, subprocess, sys
path, runs, command = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
times = []
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(path, "rb") as lines:
        subprocess.run(command, stdin=lines, stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    times.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print(f"{statistics.median(times):.3f}")
PY
}

echo "selrect-corners: $lines lines, CPU seconds (median of $runs runs)"
tsv=$(cpu)
printf '%-8s %8s s  %5s\n' tsv "$tsv" "1.00"
for format in csv geojson kml wkt; do
  seconds=$(cpu --format "$format")
  printf '%-8s %8s s  %5s\n' "$format" "$seconds" "$(awk -v a="$seconds" -v b="$tsv" 'BEGIN { printf "%.2f", a / b }')"
done
