#!/usr/bin/env bash
# Cross-builds the whole panel for 64-bit Windows (tools/build-windows.sh) and runs, under
# Wine, the GUI tests of every layer (offscreen), a smoke run of roder.exe under Xvfb, and
# the Linux build's frame tests on roder.exe (Xvfb and openbox).
#   RODER_FRAME_TESTS   those tests (default <repo>/build/tests/roder_frame_tests)
#   usage: .ci/windows-gui.sh     (build folder: $RODER_WIN_GUI_BUILD or <repo>/build-windows)
#   RODER_RELEASE_ZIP   a release zip: the smoke run starts its roder.exe, not the one built here
# Exits non-zero on any failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=${RODER_JOBS:-$(nproc)}
started=$SECONDS
step() { echo "== windows-gui: $* [$((SECONDS - started)) s]"; }

# --- packages the run needs beyond the build's ---------------------------------------
bash "$repo/tools/ensure-packages.sh" wine64 wine fonts-liberation xvfb x11-utils unzip icoutils

source "$repo/.ci/wine-common.sh"
choose_build_folder "${RODER_WIN_GUI_BUILD:-$repo/build-windows}" roder-build-windows

# --- build -----------------------------------------------------------------------------
smoke_program=
if [[ -n ${RODER_RELEASE_ZIP:-} ]]; then
  step "the smoke run starts roder.exe from $(basename "$RODER_RELEASE_ZIP")"
  rm -rf "$build/release-zip"
  mkdir -p "$build/release-zip"
  unzip -q -j "$RODER_RELEASE_ZIP" '*/roder.exe' -d "$build/release-zip"
  smoke_program=$build/release-zip/roder.exe
fi
RODER_WIN_GUI_BUILD=$build RODER_JOBS=$jobs RODER_SMOKE_PROGRAM=$smoke_program bash "$repo/tools/build-windows.sh" --tests
if [[ -n $smoke_program ]]; then
  if cmp -s "$smoke_program" "$build/roder.exe"; then
    step "the zip's roder.exe is byte for byte the one the GUI tests were built with"
  else
    step "the zip's roder.exe differs from the one built here (the smoke run uses the zip's)"
  fi
fi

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
# windows platform (the smoke run, the frames) ignores it and finds Liberation Sans itself.
as_tester wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(as_tester winepath -w "$fonts" 2>/dev/null)" /f >/dev/null 2>&1

# --- tests -----------------------------------------------------------------------------
step "GUI tests and the smoke run under Wine"
# Under load Wine now and then fails to start a test program at all (no output, a failure
# within milliseconds, passing when run again): only such a test gets one more run.
ctest_under_wine "$build" -L gui -j"$jobs" --timeout 300

# --- roder.exe on a desktop with a window manager ---------------------------------------------
# The frames, boxes and welcome text tests of the Linux build (./test made them) drive the
# Windows build under Wine, on Xvfb with openbox, input through the X server.
step "frames, boxes and the welcome text of roder.exe under Wine with openbox"
bash "$repo/tools/ensure-packages.sh" openbox xdotool xvfb
frame_tests=${RODER_FRAME_TESTS:-$repo/build/tests/roder_frame_tests}
[[ -x $frame_tests ]] || { echo "windows-gui: $frame_tests is missing (build the Linux tests first)" >&2; exit 1; }
mkdir -p "$build/frame-tests"
cp "$frame_tests" "$build/frame-tests/"
give_to_tester "$build/frame-tests"
# Under Wine on this desktop a click into an open list closes it without a pick, whichever
# row it hits (by keyboard the same picks warn): the mouse case is left out there until that
# is understood. The 200 % cases scale the program through Qt's environment, which Wine does
# not pass on (a Windows program takes its scale from the system's DPI): they run on Linux.
(cd "$build/frame-tests" && as_tester env RODER_PROGRAM_UNDER_TEST="${smoke_program:-$build/roder.exe}" \
  ./roder_frame_tests --gtest_filter='-*MouseOnTheChosenEntry:*At200Percent' \
  --gtest_output="xml:$build/frame-tests/results.xml")
step "done"
