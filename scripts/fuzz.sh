#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs
# each for the given number of seconds on a copy of its committed corpus.
# Reports executions and findings per target; exits non-zero on any finding.
#
#   scripts/fuzz.sh [seconds] [target...]     default: 20 s, every target
#
# FUZZ_BUILD (build folder, default build-fuzz), FUZZ_WORK (working corpora,
# findings and logs, default <build>/runs) and FUZZ_NO_BUILD=1 (run what is
# built) adjust it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
build="${FUZZ_BUILD:-build-fuzz}"
work="${FUZZ_WORK:-$build/runs}"

if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  bash scripts/deps.sh --fuzz

  cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELRECT_FUZZ=ON >/dev/null
  cmake --build "$build" -j 2 --target fuzz_targets
fi

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=0
passes=0
failures=0
printf '%-16s %14s %8s  %s\n' target executions seconds findings
for name in "${targets[@]}"; do
  binary="$build/fuzz_$name"
  seeds="tests/fuzz/corpus/$name"
  run="$work/$name"
  if [ ! -x "$binary" ] || [ ! -d "$seeds" ]; then
    echo "$name: no such target" >&2
    failed=1
    failures=$((failures + 1))
    continue
  fi
  mkdir -p "$run/corpus" "$run/findings"
  # New inputs go to the working corpus; the committed seeds are only read.
  status=0
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1024 \
    -print_final_stats=1 -artifact_prefix="$run/findings/" \
    "$run/corpus" "$seeds" >"$run/log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -n 1)
  elapsed=$(sed -n 's/.*Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$run/log" | tail -n 1)
  findings=$(find "$run/findings" -type f | sort)
  if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
    failed=1
    failures=$((failures + 1))
    printf '%-16s %14s %8s  %s\n' "$name" "${executions:-?}" "${elapsed:-?}" \
      "exit $status: $(echo $findings)"
    grep -m 20 -E 'ERROR|property broken|runtime error|SUMMARY' "$run/log" | sed 's/^/    /' || true
  else
    printf '%-16s %14s %8s  %s\n' "$name" "${executions:-?}" "${elapsed:-$seconds}" none
    passes=$((passes + 1))
  fi
done
echo "fuzz: $passes passed, $failures failed"
exit "$failed"
