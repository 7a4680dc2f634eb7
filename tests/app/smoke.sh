#!/usr/bin/env bash
# Smoke test of the real program: started from a synthetic game folder under Xvfb (from
# another working folder), the intro window must appear, then the welcome window in its
# place, and the missing roder.ini and rb2sim.ini must be created in the game folder.
# The Windows build (.exe) runs under Wine, in the WINEPREFIX of the caller, and must
# also end when asked to.
# usage: smoke.sh <roder binary> <make-game-folder binary>
# The Windows build's window must also carry the program's own icon, as the title and task
# bars get it.
# Needs the Debian packages xvfb and x11-utils (xwininfo, xprop); wine and icoutils
# (wrestool) for the Windows build.
set -euo pipefail

roder=$1
maker=$2
title='"Korvane Control Panel"'
tools=(Xvfb xwininfo)
[[ $roder == *.exe ]] && tools+=(xprop wrestool)
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "smoke: $tool is missing (packages xvfb, x11-utils, icoutils)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/roder-smoke.XXXXXX")
app_pid=
xvfb_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "smoke: $*" >&2
  if [ -s "$work/roder.log" ]; then
    echo "--- program output:" >&2
    cat "$work/roder.log" >&2
  fi
  exit 1
}

game="$work/game folder"
if [[ $roder == *.exe ]]; then
  windows=1
  program="$game/roder.exe"
  wine "$maker" "$(winepath -w "$game")" >/dev/null 2>&1
else
  windows=
  program="$game/roder"
  "$maker" "$game" >/dev/null
fi
rm -f "$game/roder.ini" "$game/rb2sim.ini"
cp "$roder" "$program"

# The server picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1288x1002x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n1 "$work/display")"

# The program sees only our display: no session bus of a desktop the test was started from,
# and a sound server address where none answers, so the menu sound stays out of its speakers.
mkdir -m 700 "$work/runtime"
own_env=(env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime"
         PULSE_SERVER="unix:$work/runtime/no-sound-server")
cd /
if [ -n "$windows" ]; then
  "${own_env[@]}" wine "$program" >"$work/roder.log" 2>&1 &
else
  "${own_env[@]}" QT_QPA_PLATFORM=xcb "$program" >"$work/roder.log" 2>&1 &
fi
app_pid=$!

# Sizes (WxH) and ids of the program's windows now on screen.
shown_windows_with_ids() {
  local id info
  for id in $(xwininfo -display "$display" -root -tree 2>/dev/null | grep -F "$title" | awk '{print $1}'); do
    info=$(xwininfo -display "$display" -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    echo "$(awk '/Width:/ {print $2}' <<<"$info")x$(awk '/Height:/ {print $2}' <<<"$info") $id"
  done
}
shown_windows() { shown_windows_with_ids | cut -d' ' -f1; }

# wait_until <seconds> <test command...>
wait_until() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  return 1
}
intro_alone() { [ "$(shown_windows)" = "800x600" ]; }
welcome_alone() { [ "$(shown_windows)" = "482x367" ]; }
ini_files_made() { [ -f "$game/roder.ini" ] && [ -f "$game/rb2sim.ini" ]; }

# Wine takes longer to start, the more so beside other tests.
start_time=10
[ -n "$windows" ] && start_time=40
wait_until "$start_time" intro_alone || fail "no intro window (on screen: $(shown_windows | tr '\n' ' '))"
started=$(date +%s.%N)
wait_until 10 welcome_alone || fail "no welcome window after the intro (on screen: $(shown_windows | tr '\n' ' '))"
waited=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
# The intro stands for 3 s from its creation; it was seen at most about a second late.
awk -v w="$waited" 'BEGIN { exit !(w >= 1.5) }' || fail "the welcome window came only ${waited} s after the intro"
wait_until 5 ini_files_made || fail "roder.ini or rb2sim.ini not created in the game folder"
grep -q '^\[settings\]' "$game/roder.ini" || fail "roder.ini has no [settings] section"
grep -qi '^\[baron\]' "$game/rb2sim.ini" || fail "rb2sim.ini has no [baron] section"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
if [ -z "$windows" ]; then
  echo "smoke: intro, then the welcome window ${waited} s later, INI files created"
  exit 0
fi

# The 32 px picture of the program's icon, as ARGB values, top row first (an icon
# resource holds a bitmap header, then the rows bottom up, 4 bytes each, then a mask).
program_icon_32() {
  local name data
  for name in $(wrestool -l --type=icon "$program" | sed -n 's/.*--name=\([0-9]*\).*/\1/p'); do
    data="$work/icon-$name.bin"
    wrestool -x --raw --type=icon --name="$name" "$program" >"$data"
    [ "$(od -An -tu4 -j 4 -N 8 "$data" | tr -s ' ')" = " 32 64" ] || continue
    od -An -tu4 -v -j 40 -N 4096 "$data" | tr -s ' ' '\n' | sed '/^$/d' |
      awk '{ row[int((NR - 1) / 32)] = row[int((NR - 1) / 32)] $0 "\n" } END { for (r = 31; r >= 0; r--) printf "%s", row[r] }'
    return 0
  done
  return 1
}
# The 32 x 32 picture the window gives the window manager (_NET_WM_ICON: width, height,
# then the pixels, for each size).
window_icon_32() {
  xprop -display "$display" -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
    sed 's/^[^=]*= *//' | tr ',' '\n' | tr -d ' ' |
    awk 'left == 0 { if (w == "") { w = $0; next } h = $0; left = w * h; take = (w == 32 && h == 32); w = ""; next }
         { left--; if (take) print }'
}
if [ -n "$windows" ]; then
  program_icon_32 >"$work/program-icon" || fail "roder.exe has no 32 px icon"
  welcome=$(shown_windows_with_ids | awk '$1 == "482x367" {print $2; exit}')
  window_icon_32 "$welcome" >"$work/window-icon"
  [ -s "$work/window-icon" ] || fail "the welcome window has no 32 px icon for the title and task bars"
  cmp -s "$work/program-icon" "$work/window-icon" || fail "the welcome window's icon is not the program's"
fi

# Asked to end as Windows asks a program: a close message to each of its windows.
(cd / && DISPLAY=$display wine taskkill /im roder.exe >>"$work/taskkill.log" 2>&1) || fail "taskkill failed: $(cat "$work/taskkill.log")"
for _ in $(seq 150); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when asked"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "smoke: intro, then the welcome window ${waited} s later with the program's icon, INI files created, ended when asked"
