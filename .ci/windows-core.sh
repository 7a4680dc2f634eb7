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
packages=(g++-mingw-w64-x86-64-posix wine64 wine googletest cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "windows-core: missing packages; run: sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  step "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { apt-get update -qq && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
fi

# --- who runs the tests ------------------------------------------------------------
# Wine stores the read-only attribute as the file's write bits, which root ignores:
# as root the Windows tests run as an unprivileged user with a Wine prefix of its own.
if [[ $(id -u) -eq 0 ]]; then
  tester=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  mkdir -p "$build"
  if ! "${tester[@]}" test -x "$build"; then
    # A folder on the way is closed to that user: build where it can reach.
    build=/var/tmp/roder-build-win-$(echo "$repo" | sha256sum | cut -c1-12)
    step "build folder not reachable by uid 65534; using $build"
  fi
else
  tester=()
fi
mkdir -p "$build"
core=$build/core
winehome=$build/wine-home

# --- GoogleTest for Windows --------------------------------------------------------
step "GoogleTest for Windows"
bash "$repo/.ci/build-gtest-windows.sh" "$build/gtest" "$build/gtest-build"

# --- configure and build -----------------------------------------------------------
step "configure"
# Tests are listed when ctest runs (PRE_TEST), under the test user's Wine, not at build time as root.
cmake -S "$repo" -B "$core" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DGTest_DIR="$build/gtest/lib/cmake/GTest" \
  -DRODER_BUILD_GUI=OFF -DRODER_BUILD_BENCH=OFF -DRODER_BUILD_TESTS=ON \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
step "build roder_core_tests.exe"
cmake --build "$core" --target roder_core_tests -j"$jobs"

# --- Wine ----------------------------------------------------------------------------
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
export HOME=$winehome WINEPREFIX=$winehome/prefix
mkdir -p "$winehome"
if ((${#tester[@]})); then
  # ctest writes its logs and the discovered test list into the build folder.
  chown -R 65534:65534 "$winehome" "$core"
fi
as_tester() { "${tester[@]}" "$@"; }

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  step "creating the Wine prefix"
  as_tester wine wineboot --init >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log" >&2; exit 1; }
  as_tester wineserver -w
fi
# One persistent server with detached streams: otherwise Wine's helper processes
# keep ctest's pipes open and every test waits for them.
stop_wine() { as_tester wineserver -k >/dev/null 2>&1 || true; }
stop_wine # a server left by an interrupted run would refuse a second one
trap stop_wine EXIT
as_tester wineserver -p </dev/null >/dev/null 2>&1
as_tester wine wineboot </dev/null >/dev/null 2>&1

# --- tests ---------------------------------------------------------------------------
step "ctest under Wine"
as_tester ctest --test-dir "$core" --output-on-failure --no-tests=error -j"$jobs" --timeout 120
step "done"
