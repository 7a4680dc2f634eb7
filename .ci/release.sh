#!/usr/bin/env bash
# The release archives (tools/release.sh), built twice in two folders: both builds must
# give the same bytes. roder.exe in the zip must carry its icon, version information and
# manifest; the Linux program from its archive must pass the smoke run.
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

bash "$repo/tools/ensure-packages.sh" icoutils unzip binutils xvfb x11-utils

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
for f in "$zip" "roder-$version-linux-x86_64.tar.gz" "roder-$version-source.tar.gz" windows/roder.exe linux/roder; do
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
step "smoke run of the Linux program from its archive"
tar -C "$check" -xzf "$base/a/roder-$version-linux-x86_64.tar.gz"
cmake --build "$base/a/linux" --target make-game-folder >/dev/null
bash "$repo/tests/app/smoke.sh" "$check/roder-$version-linux-x86_64/roder" "$base/a/linux/tools/make-game-folder"
step "done"
