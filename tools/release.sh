#!/usr/bin/env bash
# Builds the release archives of this checkout: roder.exe for Windows (tools/build-windows.sh)
# and roder for Linux, each with a README for players and the licences, and the source.
#   usage: tools/release.sh [OUT]        (default <repo>/build-release)
#   OUT/roder-<version>-windows-x64.zip     roder.exe, README.txt, LICENSE.txt,
#                                           THIRD-PARTY-NOTICES.txt, licenses/
#   OUT/roder-<version>-linux-x86_64.tar.gz roder, README.txt, LICENSE.txt
#   OUT/roder-<version>-source.tar.gz       the committed source (git checkouts only)
# Reproducible: the same commit gives the same bytes in any folder. The time stamps are
# SOURCE_DATE_EPOCH's (default: the last commit's time). Prints the SHA-256 of each archive.
#   RODER_JOBS, RODER_CACHE, RODER_QT_PREFIX  as for tools/build-windows.sh
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$repo/build-release}" && cd "${1:-$repo/build-release}" && pwd)
jobs=${RODER_JOBS:-$(nproc)}
started=$SECONDS
step() { echo "== release: $* [$((SECONDS - started)) s]"; }
fail() {
  echo "release: $*" >&2
  exit 1
}

bash "$repo/tools/ensure-packages.sh" g++ cmake ninja-build pkg-config qt6-base-dev libpulse-dev zip gzip binutils

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(stat -c %Y "$repo/CMakeLists.txt")
  fi
fi
export SOURCE_DATE_EPOCH

# --- the two programs ------------------------------------------------------------------
step "roder.exe"
RODER_WIN_GUI_BUILD=$out/windows RODER_JOBS=$jobs bash "$repo/tools/build-windows.sh"
step "roder for Linux"
linux=$out/linux
cmake -S "$repo" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRODER_BUILD_TESTS=OFF -DRODER_BUILD_BENCH=OFF \
  -DRODER_REPRODUCIBLE=ON >"$out/linux-configure.log" 2>&1 || {
  cat "$out/linux-configure.log" >&2
  exit 1
}
cmake --build "$linux" -j"$jobs" --target roder
strip -o "$linux/roder" "$linux/app/roder"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$linux/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
copyright=$(cache_value RODER_COPYRIGHT)
[[ -n $version && -n $copyright ]] || fail "no version or copyright line in $linux/CMakeCache.txt"
qt_prefix=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=\(.*\)\/lib\/cmake\/Qt6\/qt.toolchain.cmake$/\1/p' "$out/windows/CMakeCache.txt")
qt_version=$(cat "$qt_prefix"/lib/cmake/Qt6Core/Qt6CoreConfigVersion*.cmake | sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p')
qt_package=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
[[ -n $qt_version ]] || fail "no Qt version in $qt_prefix"

# --- texts ---------------------------------------------------------------------------------
# The templates' lines marked [windows] or [linux] go only into that platform's text.
text() { # text TEMPLATE PLATFORM
  sed -E -e "s|@VERSION@|$version|g; s|@COPYRIGHT@|$copyright|g; s|@QT_VERSION@|$qt_version|g" \
    -e "s|@QT_PACKAGE@|$qt_package|g; s|@PACKAGES@|${packages:-}|g" \
    -e "s|@GCC_PACKAGE@|$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)|g" \
    -e "s|@MINGW_PACKAGE@|$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)|g" \
    -e "/^\[$2\]( |$)/{s///;b}" -e '/^\[[a-z-]+\]( |$)/d' "$1"
}
crlf() { sed 's/$/\r/'; }

notices=$repo/packaging/THIRD-PARTY-NOTICES.txt.in
reviewed=$(sed -n 's/^\[reviewed-for-qt\] //p' "$notices")
[[ $reviewed == "$qt_version" ]] ||
  fail "the third-party notices were written for Qt $reviewed, roder.exe has Qt $qt_version: review packaging/THIRD-PARTY-NOTICES.txt.in"
# Every library the program took code from is roder's, the compiler's, mingw-w64's or one
# the notices name.
step "libraries in roder.exe against the notices"
while read -r archive; do
  case $archive in
    "$out/windows"/*) ;;
    /usr/x86_64-w64-mingw32/lib/*) ;;
    /usr/lib/gcc/x86_64-w64-mingw32/* | "$qt_prefix"/*)
      grep -qF " $(basename "$archive")" "$notices" || fail "$archive is not in the notices" ;;
    *) fail "roder.exe has code from $archive, which the notices do not cover" ;;
  esac
done < <(grep -oE '^[[:space:]]*/[^ ()]+\.a\(' "$out/windows/app/roder.map" | sed 's/^[[:space:]]*//; s/($//' |
  sort -u | xargs -r readlink -f | sort -u)

# The Debian packages the Linux program needs: those holding the libraries it names, and
# Qt's platform plugins, which Qt loads at run time.
packages=$(objdump -p "$linux/roder" | awk '/NEEDED/ {print $2}' | while read -r lib; do
  path=$(ldd "$linux/roder" | awk -v l="$lib" '$1 == l {print $3}')
  [[ -n $path ]] || fail "ldd does not find $lib"
  dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "/usr$path" ||
    fail "no package holds $path"
done | cut -d: -f1 | sort -u | grep -vxE 'libc6|libgcc-s1|libstdc\+\+6' | tr '\n' ' ')
packages="${packages}qt6-qpa-plugins"

# --- archives ------------------------------------------------------------------------------
# Fixed names, modes and time stamps; entries sorted; zip without extra fields (owners,
# Unix times), gzip without a name or time.
stage=$out/stage
rm -rf "$stage"
win=$stage/roder-$version-windows-x64
lin=$stage/roder-$version-linux-x86_64
mkdir -p "$win/licenses" "$lin"
cp "$out/windows/roder.exe" "$win/roder.exe"
text "$repo/packaging/README.txt.in" windows | crlf >"$win/README.txt"
crlf <"$repo/LICENSE" >"$win/LICENSE.txt"
text "$notices" windows | crlf >"$win/THIRD-PARTY-NOTICES.txt"
for f in "$repo"/packaging/licenses/*.txt; do crlf <"$f" >"$win/licenses/$(basename "$f")"; done
for f in LGPL-3.0:/usr/share/common-licenses/LGPL-3 \
  qt6-base-copyright:/usr/share/doc/qt6-base-dev/copyright \
  gcc:/usr/share/doc/gcc-mingw-w64-base/copyright \
  mingw-w64:/usr/share/doc/mingw-w64-x86-64-dev/copyright; do
  [[ -s ${f#*:} ]] || fail "${f#*:} is missing"
  crlf <"${f#*:}" >"$win/licenses/${f%%:*}.txt"
done
cp "$linux/roder" "$lin/roder"
text "$repo/packaging/README.txt.in" linux >"$lin/README.txt"
cp "$repo/LICENSE" "$lin/LICENSE.txt"

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$win/roder.exe" "$lin/roder"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

zip=$out/roder-$version-windows-x64.zip
tgz=$out/roder-$version-linux-x86_64.tar.gz
src=$out/roder-$version-source.tar.gz
rm -f "$zip" "$tgz" "$src"
step "archives"
(cd "$stage" && find "$(basename "$win")" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$zip" -@)
tar -C "$stage" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --format=gnu \
  -cf - "$(basename "$lin")" | gzip -9 -n >"$tgz"
if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
  if [[ -n $(git -C "$repo" status --porcelain --untracked-files=no) ]]; then
    echo "release: the tree has changes that are not committed; the source archive holds the last commit" >&2
  fi
  git -C "$repo" archive --format=tar --prefix="roder-$version/" HEAD | gzip -9 -n >"$src"
fi

step "done: version $version"
(cd "$out" && for f in "$zip" "$tgz" "$src"; do
  [[ -f $f ]] && echo "$(sha256sum "$(basename "$f")" | cut -d' ' -f1)  $(stat -c %s "$f") bytes  $(basename "$f")"
done)
