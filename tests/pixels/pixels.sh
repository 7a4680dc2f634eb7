#!/usr/bin/env bash
# Runs the pixel tests on a screen of their own: an Xvfb server, the X platform of Qt (or,
# for the Windows build, Wine's desktop on that server, in the caller's WINEPREFIX).
#   usage: pixels.sh <roder_pixel_tests binary> [gtest arguments...]
#   PIXELS_SCREEN   the screen's size (default 1288x1002, the size the windows are designed for)
set -euo pipefail

program=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "pixels: Xvfb is missing (package xvfb)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/roder-pixels.XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 "${PIXELS_SCREEN:-1288x1002}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "pixels: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
# Nothing of the desktop the tests were started from.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work

status=0
if [[ $program == *.exe ]]; then
  wine "$program" "$@" || status=$?
else
  QT_QPA_PLATFORM=xcb "$program" "$@" || status=$?
fi
exit "$status"
