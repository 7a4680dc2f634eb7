#!/usr/bin/env bash
# Builds roder.exe for 64-bit Windows on this Debian machine: one static program that
# needs only the system's DLLs. Installs what is missing (as root), builds a static Qt
# from Debian's qt6-base source into a cache outside the checkout (once), GoogleTest for
# Windows, then the project.
#   usage: tools/build-windows.sh [--tests]     result: build-windows/roder.exe
#   --tests           also builds the GUI and core tests (run them under Wine with ctest)
#   RODER_WIN_GUI_BUILD   build folder (default <repo>/build-windows)
#   RODER_CACHE           where the Qt build is kept (default ~/.cache/roder)
#   RODER_QT_PREFIX       a Qt for mingw-w64 of your own to build against instead (its
#                         lib/cmake/Qt6/qt.toolchain.cmake is used; nothing is built into the cache)
#   RODER_SMOKE_PROGRAM   the roder.exe the smoke test starts (default: the one built here)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${RODER_WIN_GUI_BUILD:-$repo/build-windows}
with_tests=OFF
[[ ${1:-} == --tests ]] && with_tests=ON
jobs=${RODER_JOBS:-$(nproc)}
started=$SECONDS
step() { echo "== build-windows: $* [$((SECONDS - started)) s]"; }

# --- packages ------------------------------------------------------------------------
# librsvg2-bin and icoutils make the program's icon.
bash "$repo/tools/ensure-packages.sh" g++-mingw-w64-x86-64-posix qt6-base-dev-tools googletest cmake ninja-build dpkg-dev \
  xz-utils librsvg2-bin icoutils

# --- static Qt, GoogleTest ---------------------------------------------------------------
if [[ -n ${RODER_QT_PREFIX:-} ]]; then
  qt=$(cd "$RODER_QT_PREFIX" && pwd)
  step "Qt for Windows: $qt"
else
  step "static Qt for Windows"
  qt=$(bash "$repo/.ci/build-qt-windows.sh" | tail -n1)
fi
mkdir -p "$build"
source "$repo/.ci/windows-configure.sh"
if [[ $with_tests == ON ]]; then
  windows_gtest "$build"
fi

# --- the project -------------------------------------------------------------------------
# A build folder configured against another Qt keeps that Qt's package folders in its
# cache and would link it: such a folder is configured afresh.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
fresh=()
if [[ -f $build/CMakeCache.txt ]] && [[ $(cached CMAKE_TOOLCHAIN_FILE) != "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ||
  $(cached Qt6Core_DIR) != "$qt/lib/cmake/Qt6Core" ]]; then
  fresh=(--fresh)
fi
windows_configure "$build" "$build" "${fresh[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DRODER_SMOKE_PROGRAM="${RODER_SMOKE_PROGRAM:-}" \
  -DRODER_BUILD_GUI=ON -DRODER_BUILD_TESTS=$with_tests -DRODER_REPRODUCIBLE=ON
if [[ $with_tests == ON ]]; then
  step "build roder.exe and the tests"
  cmake --build "$build" -j"$jobs"
else
  step "build roder.exe"
  cmake --build "$build" -j"$jobs" --target roder
fi
# The symbol table is of no use to players. strip stamps the file with the current time
# unless told a time: the linker's 0 is kept, so every build gives the same bytes.
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o "$build/roder.exe" "$build/app/roder.exe"
step "done: $build/roder.exe ($(stat -c %s "$build/roder.exe") bytes)"
