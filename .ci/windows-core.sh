#!/usr/bin/env bash
# Cross-builds the core library and its tests for 64-bit Windows (mingw-w64) and
# runs them through Wine with ctest. Self-contained: installs what is missing (as
# root), builds GoogleTest for Windows, configures, builds, tests.
#   usage: .ci/windows-core.sh        (build folder: $RODER_WIN_BUILD or <repo>/build-win)
# Exits non-zero on any failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${RODER_WIN_BUILD:-$repo/build-win}
jobs=$(nproc)
started=$SECONDS

step() { echo "== windows-core: $* [$((SECONDS - started)) s]"; }

# --- toolchain ---------------------------------------------------------------------
bash "$repo/tools/ensure-packages.sh" g++-mingw-w64-x86-64-posix wine64 wine googletest cmake ninja-build

# --- who runs the tests ------------------------------------------------------------
source "$repo/.ci/wine-common.sh"
choose_build_folder "$build" roder-build-win
core=$build/core

# --- GoogleTest, configure and build ------------------------------------------------
source "$repo/.ci/windows-configure.sh"
windows_gtest "$build"
windows_configure "$core" "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DRODER_BUILD_GUI=OFF -DRODER_BUILD_TESTS=ON
step "build roder_core_tests.exe"
cmake --build "$core" --target roder_core_tests -j"$jobs"

# --- Wine ----------------------------------------------------------------------------
unset DISPLAY WAYLAND_DISPLAY
give_to_tester "$core" # ctest writes its logs and the discovered test list there
start_wine "$build/wine-home"

# --- tests ---------------------------------------------------------------------------
step "ctest under Wine"
# Under load Wine now and then fails to start a test program at all (no output, a failure
# within milliseconds, passing when run again): only such a test gets one more run.
ctest_under_wine "$core" -j"$jobs" --timeout 120
# The figures of the sweeps of the saves through the Win32 seam, as ctest kept their output.
bash "$repo/.ci/sweep-figures.sh" win32 "$core/Testing/roder-results.xml"
step "done"
