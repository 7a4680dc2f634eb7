#!/usr/bin/env bash
# Builds the release archives of this checkout: roder.exe for Windows (tools/build-windows.sh)
# and roder for Linux, each with a README for players and the licences, and the source.
#   usage: tools/release.sh [OUT]        (default <repo>/build-release)
#   OUT/roder-<version>-windows-x64.zip     roder.exe, README.txt, LICENSE.txt,
#                                           THIRD-PARTY-NOTICES.txt, licenses/
#   OUT/roder-<version>-linux-x86_64.tar.gz roder, roder.desktop, roder.png, README.txt,
#                                           LICENSE.txt
#   OUT/roder-<version>-source.tar.gz       the committed source (git checkouts only)
#   OUT/<the .dsc, .orig and .debian files> the source package of the Qt in roder.exe
#   OUT/SHA256SUMS                          the SHA-256 of each of these, checked
# Reproducible: the same commit gives the same bytes in any folder. The time stamps are
# SOURCE_DATE_EPOCH's (default: the last commit's time).
# Refuses to pack when a program holds a path of this build, when roder.exe holds code the
# notices do not name, or when it cannot tell which Qt roder.exe has and from what source.
#   RODER_JOBS, RODER_CACHE, RODER_QT_PREFIX  as for tools/build-windows.sh; a Qt of
#   RODER_QT_PREFIX must keep its Debian source package in <prefix>/source (the .dsc
#   and the files it lists), as .ci/build-qt-windows.sh does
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

bash "$repo/tools/ensure-packages.sh" g++ cmake ninja-build pkg-config qt6-base-dev libpulse-dev zip gzip binutils \
  librsvg2-bin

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
[[ -d $qt_prefix ]] || fail "no Qt prefix in $out/windows/CMakeCache.txt"
qt_prefix=$(cd "$qt_prefix" && pwd -P)

# --- no path of this machine in the programs -----------------------------------------------
# A folder of the build inside a program would make its bytes depend on where it was built.
step "build paths in roder.exe and roder"
build_dirs=("$repo" "$out" "$qt_prefix" "$(dirname "$qt_prefix")" "${RODER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/roder}" "$HOME")
for program in "$out/windows/roder.exe" "$linux/roder"; do
  for dir in "${build_dirs[@]}"; do
    for d in "$dir" "$(readlink -f -- "$dir" || true)"; do
      d=${d%/}
      [[ -n $d ]] || continue
      # The folder itself or anything below it, in 8-bit or UTF-16 strings.
      found=$({ strings -a "$program"; strings -a -el "$program"; } |
        awk -v d="$d" 'index($0, d "/") || substr($0, length($0) - length(d) + 1) == d' | head -n 3)
      [[ -z $found ]] || fail "$(basename "$program") holds the build path $d:
$found"
    done
  done
done

# --- which Qt, built from which source --------------------------------------------------------
qt_version=$(cat "$qt_prefix"/lib/cmake/Qt6Core/Qt6CoreConfigVersion*.cmake 2>/dev/null |
  sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p')
[[ -n $qt_version ]] || fail "cannot tell the version of the Qt in $qt_prefix (no lib/cmake/Qt6Core/Qt6CoreConfigVersion.cmake)"
dscs=("$qt_prefix"/source/*.dsc)
[[ ${#dscs[@]} == 1 && -f ${dscs[0]} ]] ||
  fail "cannot tell which source the Qt in $qt_prefix was built from: its source/ holds no single .dsc"
dsc=${dscs[0]}
dsc_field() { sed -n "s/^$1: //p" "$dsc" | head -n1; }
qt_source=$(dsc_field Source)
qt_package=$(dsc_field Version)
[[ -n $qt_source && -n $qt_package ]] || fail "$dsc has no Source or Version"
# The .dsc and each file it lists, checked against its SHA-256.
qt_source_files=("$dsc")
while read -r sum _ file; do
  [[ -f $qt_prefix/source/$file ]] || fail "$dsc lists $file, which is not in $qt_prefix/source"
  [[ $(sha256sum <"$qt_prefix/source/$file" | cut -d' ' -f1) == "$sum" ]] || fail "$qt_prefix/source/$file does not match $dsc"
  qt_source_files+=("$qt_prefix/source/$file")
done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3' "$dsc")
((${#qt_source_files[@]} > 1)) || fail "$dsc lists no files"
# Built by .ci/build-qt-windows.sh: its mark names the same package version.
qt_ours=
[[ $qt_source == qt6-base && $(cut -d' ' -f1 "$qt_prefix/.roder-complete" 2>/dev/null) == "$qt_package" ]] && qt_ours=1
step "Qt $qt_version from $qt_source $qt_package${qt_ours:+ (built by .ci/build-qt-windows.sh)}"
qt_built_from=$out/qt-built-from.txt
{
  if [[ -n $qt_ours ]]; then
    echo "  Built from: Debian's source package $qt_source, version $qt_package, unchanged,"
    echo "  as a static library for mingw-w64 by .ci/build-qt-windows.sh of roder's source"
    echo "  (the configure options are in that script)."
  else
    echo "  Built from: the source package $qt_source, version $qt_package, by whoever"
    echo "  built this release, with configure options of their own (not those of"
    echo "  .ci/build-qt-windows.sh)."
  fi
  echo "  That source is published beside this archive, in the files"
  for f in "${qt_source_files[@]}"; do echo "      $(basename "$f")"; done
  echo "  (dpkg-source -x $(basename "$dsc") unpacks it)."
} >"$qt_built_from"

# --- texts ---------------------------------------------------------------------------------
# The templates' lines marked [windows] or [linux] go only into that platform's text.
text() { # text TEMPLATE PLATFORM
  sed -E -e "s|@VERSION@|$version|g; s|@COPYRIGHT@|$copyright|g; s|@QT_VERSION@|$qt_version|g" \
    -e "s|@QT_SOURCE@|$qt_source|g; s|@PACKAGES@|${packages:-}|g" \
    -e "/^@QT_BUILT_FROM@$/{r $qt_built_from" -e "d}" \
    -e "s|@GCC_PACKAGE@|$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)|g" \
    -e "s|@MINGW_PACKAGE@|$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)|g" \
    -e "/^\[$2\]( |$)/{s///;b}" -e '/^\[[a-z-]+\]( |$)/d' "$1"
}
crlf() { sed 's/$/\r/'; }

notices=$repo/packaging/THIRD-PARTY-NOTICES.txt.in
reviewed=$(sed -n 's/^\[reviewed-for-qt\] //p' "$notices")
[[ $reviewed == "$qt_version" ]] ||
  fail "the third-party notices were written for Qt $reviewed, roder.exe has Qt $qt_version: review packaging/THIRD-PARTY-NOTICES.txt.in"
# Every piece of code in the program is roder's, or from a file of the compiler's or
# mingw-w64's Debian package, or one the notices name: the archive members the linker took
# and every loose object it loaded (Qt's resources and plugin imports are such objects).
step "code in roder.exe against the notices"
map=$out/windows/app/roder.map
owned_by() { # owned_by PATH PACKAGE...
  local owner p
  owner=$(dpkg -S -- "$1" 2>/dev/null | cut -d: -f1 | head -n1)
  for p in "${@:2}"; do [[ $owner == "$p" ]] && return 0; done
  fail "$1 in roder.exe is not from Debian's ${*:2} (dpkg says: ${owner:-no package})"
}
named() { grep -qwF -- "$(basename "$1")" "$notices" || fail "$1 is in roder.exe and not in the notices"; }
inputs=$({
  grep -oE '^[[:space:]]*[^[:space:]()]+\.a\(' "$map" | sed 's/^[[:space:]]*//; s/($//'
  sed -n 's/^LOAD \(.*\.o\(bj\)\{0,1\}\)$/\1/p' "$map"
} | sort -u)
[[ -n $inputs ]] || fail "no input files in $map"
while read -r input; do
  # Relative names are the build folder's; dpkg knows the names without "..".
  path=$(cd "$out/windows" && realpath -s -- "$input")
  [[ -f $path ]] || fail "$input, in the link map, is not found"
  real=$(readlink -f -- "$path")
  case $real in
    "$out/windows"/*) ;;
    /usr/x86_64-w64-mingw32/lib/*) owned_by "$path" mingw-w64-x86-64-dev ;;
    /usr/lib/gcc/x86_64-w64-mingw32/*)
      owned_by "$real" gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
      named "$real"
      ;;
    "$qt_prefix"/*) named "$real" ;;
    *) fail "roder.exe has code from $real, which the notices do not cover" ;;
  esac
done <<<"$inputs"

# The Debian packages the Linux program needs: those holding the libraries it names, the
# sound server's client library that it loads when it first plays (libpulse.so.0), the
# fonts with Arial's widths that it asks for, and xdg-open, through which Launch opens
# the game.
# The dynamic loader, named by a program that reaches into it, is the C library's (libc6).
packages=$(objdump -p "$linux/roder" | awk '/NEEDED/ && $2 !~ /^ld-linux/ {print $2}' | while read -r lib; do
  path=$(ldd "$linux/roder" | awk -v l="$lib" '$1 == l {print $3}')
  [[ -n $path ]] || fail "ldd does not find $lib"
  dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "/usr$path" ||
    fail "no package holds $path"
done | cut -d: -f1 | sort -u | grep -vxE 'libc6|libgcc-s1|libstdc\+\+6' | tr '\n' ' ')
packages="${packages}libpulse0 fonts-liberation xdg-utils"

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
# The desktop's menu and task bar show the program by these two.
cp "$repo/packaging/roder.desktop" "$lin/roder.desktop"
rsvg-convert -w 256 -h 256 -o "$lin/roder.png" "$repo/app/windows/roder-icon.svg"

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

# Qt's source goes beside the archives, as the notices say.
release_files=("$zip" "$tgz")
[[ -f $src ]] && release_files+=("$src")
for f in "${qt_source_files[@]}"; do
  cp "$f" "$out/$(basename "$f")"
  release_files+=("$out/$(basename "$f")")
done
(cd "$out" && for f in "${release_files[@]}"; do sha256sum -- "$(basename "$f")"; done >SHA256SUMS &&
  sha256sum --check --strict --quiet SHA256SUMS) || fail "the files do not match $out/SHA256SUMS"

step "done: version $version"
(cd "$out" && for f in "${release_files[@]}"; do
  echo "$(sha256sum "$(basename "$f")" | cut -d' ' -f1)  $(stat -c %s "$f") bytes  $(basename "$f")"
done)
echo "checked against $out/SHA256SUMS"
