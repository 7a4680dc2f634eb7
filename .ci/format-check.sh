#!/usr/bin/env bash
# Every C++ file of the tree laid out as .clang-format says; lists the files that are not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/ensure-packages.sh clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/roder-format.$$; then
  grep -o '^[^:]*:[0-9]*' /tmp/roder-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "Run: clang-format -i <file>" >&2
  rm -f /tmp/roder-format.$$
  exit 1
fi
rm -f /tmp/roder-format.$$
echo "format: ${#files[@]} files laid out as .clang-format says"
