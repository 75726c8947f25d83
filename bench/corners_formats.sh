#!/usr/bin/env bash
# CPU time of selrect-corners in every format against tsv on the same
# ordinary lines (centers over the globe, extents from 1 m to 50 km, a name on
# every other line). Prints each format's user + system time and its ratio to
# tsv, the least of a few runs, and the outlines' average point count; the
# outline formats also with a tolerance so wide that hardly a side gets
# points. Asserts nothing. A smaller largest extent measures survey-sized
# areas, whose sides need no points at the default tolerance.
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

# The outline formats' second run: a side may stray by a quarter of the
# rectangle's shorter extent, the most the tool allows.
wide=20000000
points_at() {
  "$tool" --format wkt --tolerance "$1" < "$work/in.txt" |
    awk -F, '{ n += NF } END { printf "%.2f", n / NR }'
}
echo "selrect-corners: $lines lines, extents 1 to $largest m," \
  "$(points_at 1) points per outline ($(points_at $wide) at --tolerance $wide)"

# Rounds of one run per format, interleaved so that a slow spell of the
# machine falls on every format alike; each format's least user + system
# CPU seconds, the run least disturbed, against tsv's. The outline formats
# run a second time at the wide tolerance: the difference is what the
# points along the sides cost.
python3 - "$work/in.txt" "$runs" "$tool" "$wide" <<'PY'
import resource, subprocess, sys
path, runs, tool, straight = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
formats = ["tsv", "csv", "geojson", "kml", "wkt"]
cases = [(format, []) for format in formats] + \
        [(format, ["--tolerance", straight]) for format in formats[1:]]
best = {}
for _ in range(runs):
    for format, extra in cases:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(path, "rb") as lines:
            subprocess.run([tool, "--format", format] + extra, stdin=lines,
                           stdout=subprocess.DEVNULL, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        key = (format, bool(extra))
        best[key] = min(best.get(key, seconds), seconds)
tsv = best[("tsv", False)]
print(f"CPU seconds (least of {runs} runs); last columns: --tolerance {straight}")
for format in formats:
    line = f"{format:<8} {best[(format, False)]:8.3f} s  {best[(format, False)] / tsv:5.2f}"
    if (format, True) in best:
        line += f"  {best[(format, True)]:8.3f} s  {best[(format, True)] / tsv:5.2f}"
    print(line)
PY
