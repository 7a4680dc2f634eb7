#!/usr/bin/env bash
# Builds a static Qt (Core, Gui, Widgets, Test) for 64-bit Windows (mingw-w64) from
# Debian's qt6-base source package, with the host tools of Debian's qt6-base-dev-tools.
#   usage: build-qt-windows.sh            prints the prefix on its last line
# The prefix is a cache outside the checkout, named after the package version and a
# hash of the toolchain and the configure options: reused when present, else rebuilt.
# It also keeps the source package the Qt was built from (source/: the .dsc and its
# tarballs), which a release ships beside its archives.
# Qt is configured for a fixed install prefix and installed into the cache with DESTDIR,
# and the compiler maps the build folder out of __FILE__: the libraries hold no path of
# this machine, so any cache folder, under any home, gives the same programs.
#   RODER_CACHE  cache folder (default ${XDG_CACHE_HOME:-$HOME/.cache}/roder)
#   RODER_QT_JOBS  parallel jobs for the Qt build (default nproc)
set -euo pipefail

cache=${RODER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/roder}
jobs=${RODER_QT_JOBS:-$(nproc)}
started=$SECONDS
step() { echo "== qt-windows: $* [$((SECONDS - started)) s]" >&2; }

# The host tools (moc, rcc, uic) come from the installed package, so the target Qt
# must be the same version: take the source of exactly that version.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true)
if [[ -z $version ]]; then
  echo "qt-windows: qt6-base-dev-tools is not installed" >&2
  exit 1
fi

# Written out in full, so the hash below covers every byte of it.
toolchain_text='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_INSTALL_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
'
# QLibraryInfo's prefix, compiled into Qt Core: a name of no machine's (the installed
# CMake files find the libraries relative to themselves).
install_prefix=/opt/roder/qt6-win
options=(
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$install_prefix
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_pkg_config=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  # FEATURE_opengl=OFF alone keeps dynamic GL: the input switch turns it off.
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d1_1=OFF
  # The source package lacks the pen-tablet headers.
  -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_tabletevent=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  -DFEATURE_androiddeployqt=OFF
)
# Added at configure time with the work folder in place of <work>.
map_flags='-ffile-prefix-map=<work>/='
mingw=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || echo none)
hash=$(printf '%s\n' "$toolchain_text" "${options[@]}" "$map_flags" "$mingw" | sha256sum | cut -c1-12)
prefix=$cache/qt6-win-${version//[^A-Za-z0-9.+-]/_}-$hash

if [[ -f $prefix/.roder-complete ]]; then
  step "cached in $prefix"
  echo "$prefix"
  exit 0
fi

work=$cache/work-qt6-win-$hash
rm -rf "$work" "$prefix"
mkdir -p "$work"

# --- sources -------------------------------------------------------------------------
have_source() { apt-cache showsrc qt6-base 2>/dev/null | grep -qxF "Version: $version"; }
if ! have_source; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "qt-windows: apt has no deb-src entry for qt6-base $version; as root run: $0" >&2
    exit 1
  fi
  # A deb-src twin of every deb entry: same URIs, suites, components and key.
  step "adding deb-src entries"
  src_list=/etc/apt/sources.list.d/roder-deb-src.sources
  : >"$src_list.new"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ $f == "$src_list" ]] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Types:[^\n]*deb-src/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$src_list.new"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/roder-deb-src.list
  fi
  mv "$src_list.new" "$src_list"
  apt-get update -qq
  have_source || { echo "qt-windows: no source package qt6-base=$version in apt" >&2; exit 1; }
fi
step "apt-get source qt6-base=$version"
(cd "$work" && apt-get source -qq --only-source "qt6-base=$version" >"$work/source.log" 2>&1) ||
  { cat "$work/source.log" >&2; exit 1; }
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[[ -n $src && -f $src/CMakeLists.txt ]] || { echo "qt-windows: unpacked source not found in $work" >&2; exit 1; }
dsc=$work/qt6-base_${version#*:}.dsc
[[ -f $dsc ]] || { echo "qt-windows: $dsc not found" >&2; exit 1; }
# The .dsc and every file it lists (the .orig and .debian tarballs).
source_files=("$dsc")
while read -r file; do
  source_files+=("$work/$file")
done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $3 }' "$dsc")
((${#source_files[@]} >= 3)) || { echo "qt-windows: $dsc lists no tarballs" >&2; exit 1; }

# --- configure, build, install ---------------------------------------------------------
printf '%s' "$toolchain_text" >"$work/toolchain.cmake"
step "configure ($src)"
flags=${map_flags//<work>/$work}
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 60 "$work/configure.log" >&2; exit 1; }
step "build with $jobs jobs"
cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
step "install"
DESTDIR=$work/install cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 60 "$work/install.log" >&2; exit 1; }
mv "$work/install$install_prefix" "$prefix"
mkdir "$prefix/source"
cp -p "${source_files[@]}" "$prefix/source/"
echo "$version $hash" >"$prefix/.roder-complete"
rm -rf "$work"
step "installed in $prefix"
echo "$prefix"
