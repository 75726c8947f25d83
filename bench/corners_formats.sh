#!/usr/bin/env bash
# CPU time of selrect-corners in every format against tsv on the same
# ordinary lines (centers over the globe, extents from 1 m to 50 km, a name on
# every other line). Prints each format's user + system time and its ratio to
# tsv, the least of a few runs, and the outlines' average point count;
# asserts nothing. A smaller largest extent measures survey-sized areas,
# whose sides need no points at the default tolerance.
# Usage: corners_formats.sh path/to/selrect-corners [line count] [runs] [largest extent, m]
set -euo pipefail
export LC_ALL=C

tool=${1:?usage: corners_formats.sh path/to/selrect-corners [line count] [runs]}
lines=${2:-200000}
runs=${3:-3}
largest=${4:-50000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" -v largest="$largest" 'BEGIN {
  srand(20240601)
  for (i = 0; i < n; i++)
    printf "%.6f %.6f %d %d%s\n", rand() * 170 - 85, rand() * 360 - 180,
           1 + int(rand() * largest), 1 + int(rand() * largest), i % 2 ? " area " i : ""
}' > "$work/in.txt"

points=$("$tool" --format wkt < "$work/in.txt" | awk -F, '{ n += NF } END { printf "%.2f", n / NR }')
echo "selrect-corners: $lines lines, extents 1 to $largest m, $points points per outline"

# Rounds of one run per format, interleaved so that a slow spell of the
# machine falls on every format alike; each format's least user + system
# CPU seconds, the run least disturbed, against tsv's.
python3 - "$work/in.txt" "$runs" "$tool" <<'PY'
import resource, subprocess, sys
path, runs, tool = sys.argv[1], int(sys.argv[2]), sys.argv[3]
formats = ["tsv", "csv", "geojson", "kml", "wkt"]
best = {}
for _ in range(runs):
    for format in formats:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(path, "rb") as lines:
            subprocess.run([tool, "--format", format], stdin=lines, stdout=subprocess.DEVNULL,
                           check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        best[format] = min(best.get(format, seconds), seconds)
print(f"CPU seconds (least of {runs} runs)")
for format in formats:
    print(f"{format:<8} {best[format]:8.3f} s  {best[format] / best['tsv']:5.2f}")
PY
