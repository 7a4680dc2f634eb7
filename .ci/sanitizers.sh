#!/usr/bin/env bash
# Builds the core and its fault tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them; any finding ends the run.
#   usage: .ci/sanitizers.sh        (build folder: $RODER_ASAN_BUILD or <repo>/build-asan)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${RODER_ASAN_BUILD:-$repo/build-asan}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRODER_BUILD_GUI=OFF -DRODER_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" >/dev/null
cmake --build "$build" -j"$(nproc)" --target roder_core_tests roder_fault_tests
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
