#!/usr/bin/env bash
# Builds GoogleTest for Windows (mingw-w64) from Debian's googletest sources and
# installs it into a build-local prefix.
#   usage: build-gtest-windows.sh PREFIX [WORK_DIR]
# Skips the build when PREFIX already holds a package built from the same sources.
set -euo pipefail

prefix=${1:?usage: $0 PREFIX [WORK_DIR]}
work=${2:-$prefix-build}
repo=$(cd "$(dirname "$0")/.." && pwd)
src=/usr/src/googletest
toolchain=$repo/cmake/mingw-w64-x86_64.cmake

if [[ ! -f $src/CMakeLists.txt ]]; then
  echo "build-gtest-windows: $src missing (Debian package googletest)" >&2
  exit 1
fi

# The stamp names the source version and the toolchain file, so either change rebuilds.
stamp="$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown) $(sha256sum "$toolchain" | cut -d' ' -f1)"
if [[ -f $prefix/lib/cmake/GTest/GTestConfig.cmake && -f $prefix/.roder-stamp &&
      $(cat "$prefix/.roder-stamp") == "$stamp" ]]; then
  echo "build-gtest-windows: up to date in $prefix"
  exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$(dirname "$work")"
cmake -S "$src" -B "$work" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF >"$work.log" 2>&1 ||
  { cat "$work.log" >&2; exit 1; }
cmake --build "$work" -j"$(nproc)" >>"$work.log" 2>&1 || { cat "$work.log" >&2; exit 1; }
cmake --install "$work" >>"$work.log" 2>&1 || { cat "$work.log" >&2; exit 1; }
echo "$stamp" >"$prefix/.roder-stamp"
echo "build-gtest-windows: installed in $prefix"
