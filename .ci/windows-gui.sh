#!/usr/bin/env bash
# Cross-builds the whole panel for 64-bit Windows (tools/build-windows.sh) and runs, under
# Wine, the GUI tests of every layer (offscreen) and a smoke run of roder.exe under Xvfb.
#   usage: .ci/windows-gui.sh     (build folder: $RODER_WIN_GUI_BUILD or <repo>/build-windows)
# Exits non-zero on any failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=${RODER_JOBS:-$(nproc)}
started=$SECONDS
step() { echo "== windows-gui: $* [$((SECONDS - started)) s]"; }

# --- packages the run needs beyond the build's ---------------------------------------
bash "$repo/tools/ensure-packages.sh" wine64 wine fonts-liberation xvfb x11-utils

source "$repo/.ci/wine-common.sh"
choose_build_folder "${RODER_WIN_GUI_BUILD:-$repo/build-windows}" roder-build-windows

# --- build -----------------------------------------------------------------------------
RODER_WIN_GUI_BUILD=$build RODER_JOBS=$jobs bash "$repo/tools/build-windows.sh" --tests

# --- Wine, set for Qt --------------------------------------------------------------------
# The offscreen platform of the tests finds fonts only in QT_QPA_FONTDIR and takes the
# first family there for a face it lacks: a folder of Liberation Sans alone (Arial's
# metrics) gives Arial's text the widths it has on Windows.
fonts=$build/fonts
mkdir -p "$fonts"
ln -sf /usr/share/fonts/truetype/liberation/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf "$fonts/"
unset DISPLAY WAYLAND_DISPLAY
give_to_tester "$build" # ctest writes its logs and the discovered test lists there
start_wine "$build/wine-home"
# Wine passes no QT_* variable from the Unix side, so the font folder is set inside; the
# windows platform (the smoke run) draws a serif face for Arial without a substitute.
as_tester wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(as_tester winepath -w "$fonts" 2>/dev/null)" /f >/dev/null 2>&1
as_tester wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1

# --- tests -----------------------------------------------------------------------------
step "GUI tests and the smoke run under Wine"
# Under load Wine now and then fails to start a test program at all (no output, a failure
# within milliseconds, passing when run again): only such a test gets one more run.
ctest_under_wine "$build" -L gui -j"$jobs" --timeout 300
step "done"
