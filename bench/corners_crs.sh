#!/usr/bin/env bash
# CPU time of selrect-corners with --crs against the same lines on WGS 84
# without it: what the datum shift and the projection add per line. The lines
# lie in one Gauss-Krueger zone (7, 36 to 42 degrees east, over Russia), as a
# survey's would, so PROJ's objects are made once. Prints each run's user +
# system time, the least of a few runs, and the ratio. Asserts nothing.
# Usage: corners_crs.sh path/to/selrect-corners [line count] [runs] [system]
set -euo pipefail
export LC_ALL=C

tool=${1:?usage: corners_crs.sh path/to/selrect-corners [line count] [runs] [system]}
lines=${2:-200000}
runs=${3:-3}
system=${4:-sk42}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$lines" 'BEGIN {
  srand(20261218)
  for (i = 0; i < n; i++)
    printf "%.6f %.6f %d %d\n", 50 + rand() * 15, 36.5 + rand() * 5, 1 + int(rand() * 5000),
           1 + int(rand() * 5000)
}' > "$work/in.txt"

python3 - "$work/in.txt" "$runs" "$tool" "$system" <<'PY'
import resource, subprocess, sys
path, runs, tool, system = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
cases = {
    "tsv --ellipsoid wgs84": ["--ellipsoid", "wgs84"],
    f"tsv --crs {system}": ["--crs", system],
    "csv --ellipsoid wgs84": ["--format", "csv", "--ellipsoid", "wgs84"],
    f"csv --crs {system}": ["--format", "csv", "--crs", system],
}
best = {}
for _ in range(runs):
    for name, arguments in cases.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(path, "rb") as lines:
            subprocess.run([tool] + arguments, stdin=lines, stdout=subprocess.DEVNULL, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        best[name] = min(best.get(name, seconds), seconds)
print(f"selrect-corners: {sum(1 for _ in open(path))} lines in one zone, CPU seconds (least of {runs} runs)")
for fmt in ("tsv", "csv"):
    plain = best[f"{fmt} --ellipsoid wgs84"]
    projected = best[f"{fmt} --crs {system}"]
    print(f"{fmt}: wgs84 {plain:7.3f} s   --crs {system} {projected:7.3f} s   ratio {projected / plain:5.2f}")
PY
