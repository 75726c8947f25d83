#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says, and
# lists the files that are not. Changes no file; exits non-zero on a
# difference. `clang-format-14 -i FILE` lays a file out.
#
#   scripts/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh --format

# The version deps.sh installs; another one would find differences of its own.
formatter=clang-format-14
command -v "$formatter" >/dev/null || formatter=clang-format
"$formatter" --version

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
differing=()
for file in "${files[@]}"; do
  if ! report=$("$formatter" --style=file --dry-run -Werror "$file" 2>&1); then
    differing+=("$file")
    # One place per file keeps the log short; the header says how to fix all.
    echo "not formatted: $file"
    head -n 3 <<<"$report" | sed 's/^/    /'
  fi
done

if [ "${#differing[@]}" -gt 0 ]; then
  echo "format-check: ${#differing[@]} of ${#files[@]} files differ from .clang-format"
  exit 1
fi
echo "format-check: all ${#files[@]} files formatted"
