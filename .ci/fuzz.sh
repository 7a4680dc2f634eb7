#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each over its checked-in seed corpus,
# then for a fixed number of runs (about 20 s each here). New inputs go to a scratch
# corpus; the checked-in one is only read. A finding fails the stage and is kept in
# build-fuzz/findings/.
#   usage: .ci/fuzz.sh        (build folder: $RODER_FUZZ_BUILD or <repo>/build-fuzz)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${RODER_FUZZ_BUILD:-$repo/build-fuzz}

CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODER_BUILD_FUZZ=ON \
  -DRODER_BUILD_GUI=OFF -DRODER_BUILD_TESTS=OFF -DRODER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/findings"
# target  runs  longest input
while read -r target runs length; do
  scratch=$(mktemp -d)
  log="$build/findings/$target.log"
  echo "== fuzz_$target: seed corpus, then $runs runs"
  status=0
  "$build/fuzz/fuzz_$target" -runs=0 -artifact_prefix="$build/findings/$target-" "$repo/fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    "$build/fuzz/fuzz_$target" -runs="$runs" -seed=1 -max_len="$length" -artifact_prefix="$build/findings/$target-" \
      "$scratch" "$repo/fuzz/corpus/$target" >>"$log" 2>&1 || status=$?
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|^Done|ERROR|property broken' "$log" || true
  rm -rf "$scratch"
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target found a failing input (see $log)" >&2
    exit 1
  fi
done <<'TARGETS'
ini_read 60000 1024
ini_write 45000 1024
objdat 160000 2048
field_files 55000 1024
TARGETS
