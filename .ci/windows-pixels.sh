#!/usr/bin/env bash
# Runs the pixel tests of the Windows build under Wine: roder.exe's controls drawn by the
# windows platform on Wine's desktop, on an Xvfb server, grabbed from the screen.
#   usage: .ci/windows-pixels.sh     (build folder: $RODER_WIN_GUI_BUILD or <repo>/build-windows,
#                                     shared with .ci/windows-gui.sh, whose build it reuses)
# Exits non-zero on any failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=${RODER_JOBS:-$(nproc)}
started=$SECONDS
step() { echo "== windows-pixels: $* [$((SECONDS - started)) s]"; }

bash "$repo/tools/ensure-packages.sh" wine64 wine fonts-liberation xvfb

source "$repo/.ci/wine-common.sh"
choose_build_folder "${RODER_WIN_GUI_BUILD:-$repo/build-windows}" roder-build-windows

step "build (up to date after the GUI stage)"
RODER_WIN_GUI_BUILD=$build RODER_JOBS=$jobs bash "$repo/tools/build-windows.sh" --tests

unset DISPLAY WAYLAND_DISPLAY
give_to_tester "$build"
start_wine "$build/wine-home"

step "pixel tests under Wine"
ctest_under_wine "$build" -L pixels --timeout 900
step "done"
