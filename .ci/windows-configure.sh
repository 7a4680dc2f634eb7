# Shared by the Windows builds (sourced, not run): GoogleTest for Windows and the
# project's configure step. Expects repo and step() from the caller.
#   windows_gtest BUILD                  GoogleTest for Windows in BUILD/gtest
#   windows_configure BUILD GTEST ARG...  the project configured in BUILD against the GoogleTest
#                                         built in folder GTEST, CMake's output in BUILD/configure.log

windows_gtest() {
  step "GoogleTest for Windows"
  bash "$repo/.ci/build-gtest-windows.sh" "$1/gtest" "$1/gtest-build"
}

# Tests are listed when ctest runs them (PRE_TEST), under the test user's Wine, so the build
# never starts Wine.
windows_configure() {
  local build=$1 gtest=$2 log=$1/configure.log
  shift 2
  step "configure"
  mkdir -p "$build"
  cmake -S "$repo" -B "$build" -G Ninja -DGTest_DIR="$gtest/gtest/lib/cmake/GTest" \
    -DRODER_BUILD_BENCH=OFF -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST "$@" >"$log" 2>&1 ||
    { cat "$log" >&2; return 1; }
}
