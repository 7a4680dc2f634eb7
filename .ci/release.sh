#!/usr/bin/env bash
# The release archives (tools/release.sh), built twice in two folders: both builds must
# give the same bytes. roder.exe in the zip must carry its icon, version information and
# manifest; SHA256SUMS must hold every file published, and the notices name Qt's source
# files beside the archives; the Linux archive's desktop file must match the program's
# window, and the program from it must pass the smoke run.
#   usage: .ci/release.sh      (folder: $RODER_RELEASE_BUILD or <repo>/build-release)
# The first build's archives stay in <folder>/a.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
base=${RODER_RELEASE_BUILD:-$repo/build-release}
started=$SECONDS
step() { echo "== release check: $* [$((SECONDS - started)) s]"; }
fail() {
  echo "release check: $*" >&2
  exit 1
}

bash "$repo/tools/ensure-packages.sh" icoutils unzip binutils xvfb x11-utils desktop-file-utils

# --- two builds from scratch ----------------------------------------------------------------
rm -rf "$base/a" "$base/b"
step "first build"
first=$SECONDS
bash "$repo/tools/release.sh" "$base/a"
first=$((SECONDS - first))
step "second build, in another folder"
second=$SECONDS
bash "$repo/tools/release.sh" "$base/b"
second=$((SECONDS - second))

step "the two builds, byte for byte"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$base/a/linux/CMakeCache.txt")
zip=roder-$version-windows-x64.zip
for f in "$zip" "roder-$version-linux-x86_64.tar.gz" "roder-$version-source.tar.gz" SHA256SUMS windows/roder.exe linux/roder; do
  a=$(sha256sum <"$base/a/$f" | cut -d' ' -f1)
  b=$(sha256sum <"$base/b/$f" | cut -d' ' -f1)
  echo "  $a  $(stat -c %s "$base/a/$f") bytes  $f"
  [[ $a == "$b" ]] || {
    cmp -l "$base/a/$f" "$base/b/$f" | head -n 20 >&2
    fail "$f differs between the two builds (second: $b)"
  }
done
echo "  identical; first build ${first} s, second ${second} s"

# --- what the zip holds ----------------------------------------------------------------------
check=$base/check
rm -rf "$check"
mkdir -p "$check"
(cd "$check" && unzip -q "$base/a/$zip")
top=$check/roder-$version-windows-x64
for f in roder.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt licenses/LGPL-3.0.txt; do
  [[ -s $top/$f ]] || fail "$zip has no $f"
done
grep -qF "$zip" "$repo/README.md" || fail "README.md does not name $zip"
for f in "$top/README.txt" "$top/THIRD-PARTY-NOTICES.txt"; do
  ! grep -n '@[A-Z_]*@' "$f" || fail "$(basename "$f") in $zip keeps a placeholder"
done

# --- what is published beside the archives ---------------------------------------------------
step "SHA256SUMS and Qt's source beside the archives"
(cd "$base/a" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not match the files"
listed() { awk -v f="$1" '$2 == f || $2 == "*" f { found = 1 } END { exit !found }' "$base/a/SHA256SUMS"; }
for f in "$zip" "roder-$version-linux-x86_64.tar.gz" "roder-$version-source.tar.gz"; do
  listed "$f" || fail "SHA256SUMS does not list $f"
done
# The notices list the files of Qt's source package one to a line, below "published beside".
qt_files=$(tr -d '\r' <"$top/THIRD-PARTY-NOTICES.txt" |
  awk '/published beside this archive, in the files/ { on = 1; next } on && /^      [^ ]+$/ { print $1; next } { on = 0 }')
for kind in '\.dsc' '\.orig\.tar\.' '\.debian\.tar\.'; do
  grep -qE "$kind" <<<"$qt_files" || fail "the notices name no Qt source file matching $kind"
done
for f in $qt_files; do
  [[ -s $base/a/$f ]] || fail "the notices name $f, which is not beside the archives"
  listed "$f" || fail "SHA256SUMS does not list $f"
  grep -qF "\`$f\`" "$repo/README.md" || fail "README.md does not name $f among the files of a release"
done
# Every .dsc file's tarballs are there and match it.
for f in $qt_files; do
  [[ $f == *.dsc ]] || continue
  (cd "$base/a" && awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$f" |
    sha256sum --check --strict) || fail "Qt's source files do not match $f"
done

# --- the resources of roder.exe, read back from the file ------------------------------------------
exe=$top/roder.exe
step "resources of roder.exe in $zip"
wrestool -l "$exe"
wrestool -x --type=group_icon --name=IDI_ICON1 "$exe" >"$check/icon.ico" || fail "no icon IDI_ICON1"
icotool -l "$check/icon.ico"
for size in 16 32 48 256; do
  icotool -l "$check/icon.ico" | grep -q -- "--width=$size --height=$size" || fail "the icon has no $size px picture"
done

# The version block: its strings (UTF-16) in pairs of name and value after the language.
wrestool -x --raw --type=version "$exe" >"$check/version.bin" || fail "no version information"
strings -el "$check/version.bin" | awk '
  /^VarFileInfo$/ { table = 0 }
  table { if (name == "") name = $0; else { print name ": " $0; name = "" } }
  /^040904[Bb]0$/ { table = 1 }' >"$check/version.txt"
cat "$check/version.txt"
for want in "ProductName: Korvane Control Panel" "FileVersion: $version" "ProductVersion: $version" \
  "OriginalFilename: roder.exe"; do
  grep -qxF "$want" "$check/version.txt" || fail "version information lacks \"$want\""
done
grep -q '^LegalCopyright: Copyright' "$check/version.txt" || fail "version information has no copyright line"
grep -q '^FileDescription: .' "$check/version.txt" || fail "version information has no file description"
# The numbers of the fixed part follow its signature 0xFEEF04BD: major.minor, then patch.build.
offset=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$check/version.bin" | head -n1 | cut -d: -f1)
[[ -n $offset ]] || fail "version information has no fixed part"
read -r minor major build patch < <(od -An -tu2 -j $((offset + 8)) -N 8 "$check/version.bin")
echo "fixed file version: $major.$minor.$patch.$build"
[[ $major.$minor.$patch == "$version" ]] || fail "fixed file version $major.$minor.$patch is not $version"

wrestool -x --raw --type=24 --name=1 "$exe" >"$check/manifest.xml" || fail "no manifest"
cat "$check/manifest.xml"
for want in 'level="asInvoker"' '>PerMonitorV2<' '<longPathAware[^>]*>true<' \
  'supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"' \
  'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"'; do
  grep -qE "$want" "$check/manifest.xml" || fail "the manifest lacks $want"
done

# --- the Linux program from its archive ------------------------------------------------------
step "the Linux archive: packages, desktop file, icon"
tar -C "$check" -xzf "$base/a/roder-$version-linux-x86_64.tar.gz"
lin=$check/roder-$version-linux-x86_64
for f in roder README.txt LICENSE.txt roder.desktop roder.png; do
  [[ -s $lin/$f ]] || fail "the Linux archive has no $f"
done
! grep -n '@[A-Z_]*@' "$lin/README.txt" || fail "the Linux README.txt keeps a placeholder"
packages=$(sed -n 's/^ *sudo apt-get install //p' "$lin/README.txt")
[[ -n $packages ]] || fail "the Linux README.txt has no apt-get line"
grep -qxF "sudo apt-get install $packages" "$repo/README.md" ||
  fail "README.md does not give the Linux README's package line: sudo apt-get install $packages"
desktop-file-validate "$lin/roder.desktop" || fail "roder.desktop is not a valid desktop file"
icon=$(sed -n 's/^Icon=//p' "$lin/roder.desktop")
[[ -s $lin/$icon.png ]] || fail "roder.desktop names the icon $icon, the archive has no $icon.png"
# PNG signature, then the IHDR's width and height.
[[ $(od -An -tx1 -N8 "$lin/$icon.png" | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$icon.png is no PNG"
read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$lin/$icon.png")
[[ $width == 256 && $height == 256 ]] || fail "$icon.png is ${width}x$height, not 256x256"
# A task bar ties a window to its desktop file by the window's class (WM_CLASS): start the
# program in an empty folder, where it shows its error box, and read the class from it.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$lin/roder.desktop")
mkdir -p "$check/empty" "$check/runtime"
chmod 700 "$check/runtime"
cp "$lin/roder" "$check/empty/roder"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$check/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s $check/display ]] && break; sleep 0.1; done
display=":$(head -n1 "$check/display")"
env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY DISPLAY="$display" XDG_RUNTIME_DIR="$check/runtime" \
  PULSE_SERVER="unix:$check/runtime/none" QT_QPA_PLATFORM=xcb "$check/empty/roder" >"$check/empty.log" 2>&1 &
program=$!
classes=
for _ in $(seq 100); do
  classes=$(DISPLAY=$display xwininfo -root -tree | sed -n 's/^ *0x[0-9a-f]* "[^"]*": ("\([^"]*\)" "\([^"]*\)").*/\1|\2/p' | sort -u)
  [[ -n $classes ]] && break
  sleep 0.1
done
kill "$program" "$xvfb" 2>/dev/null || true
wait "$program" "$xvfb" 2>/dev/null || true
echo "  window classes: ${classes:-none}; StartupWMClass: $wm_class"
[[ -n $classes ]] || fail "the Linux program showed no window"
while IFS='|' read -r _ class; do
  [[ $class == "$wm_class" ]] || fail "a window of roder has the class \"$class\", roder.desktop says \"$wm_class\""
done <<<"$classes"

step "smoke run of the Linux program from its archive"
cmake --build "$base/a/linux" --target make-game-folder >/dev/null
bash "$repo/tests/app/smoke.sh" "$check/roder-$version-linux-x86_64/roder" "$base/a/linux/tools/make-game-folder"
step "done"
