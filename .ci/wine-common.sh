# Shared by the Windows stages (sourced, not run): who runs the Windows programs, where
# the build folder lies, and one Wine server for them.
#   choose_build_folder PATH FALLBACK_NAME   sets build (and tester, as_tester)
#   start_wine WINEHOME                        prefix made when missing, server started, fonts
#                                              left as a player's prefix has them
# Expects step() from the caller.

# Wine stores the read-only attribute as the file's write bits, which root ignores:
# as root the Windows programs run as an unprivileged user with a Wine prefix of its own.
choose_build_folder() {
  build=$1
  if [[ $(id -u) -eq 0 ]]; then
    tester=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    mkdir -p "$build"
    if ! "${tester[@]}" test -x "$build"; then
      # A folder on the way is closed to that user: build where it can reach.
      build=/var/tmp/$2-$(echo "$repo" | sha256sum | cut -c1-12)
      step "build folder not reachable by uid 65534; using $build"
    fi
  else
    tester=()
  fi
  mkdir -p "$build"
}
as_tester() { "${tester[@]}" "$@"; }

# Hands folders the test user writes in (ctest logs, test lists, the Wine prefix) to it.
give_to_tester() {
  if ((${#tester[@]})); then
    chown -R 65534:65534 "$@"
  fi
}

start_wine() {
  local winehome=$1
  # No sound driver: the machines have no sound card, and the players stay silent then.
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winealsa.drv,winepulse.drv=d"
  export HOME=$winehome WINEPREFIX=$winehome/prefix
  mkdir -p "$winehome"
  give_to_tester "$winehome"
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    step "creating the Wine prefix"
    # Once seen failing on a loaded machine and passing at once after: one more try.
    if ! as_tester wine wineboot --init >"$winehome/wineboot.log" 2>&1; then
      cat "$winehome/wineboot.log" >&2
      step "creating the Wine prefix failed; once more from scratch"
      as_tester wineserver -k >/dev/null 2>&1 || true
      rm -rf "$WINEPREFIX"
      as_tester wine wineboot --init >"$winehome/wineboot.log" 2>&1 || { cat "$winehome/wineboot.log" >&2; return 1; }
    fi
    as_tester wineserver -w
  fi
  # One persistent server with detached streams: otherwise Wine's helper processes
  # keep ctest's pipes open and every test waits for them.
  stop_wine # a server left by an interrupted run would refuse a second one
  trap stop_wine EXIT
  as_tester wineserver -p </dev/null >/dev/null 2>&1
  as_tester wine wineboot </dev/null >/dev/null 2>&1
  # Fonts as a player's fresh prefix has them: no Arial of its own and no substitute for it
  # (earlier runs set one; the program now finds Arial's metrics by itself).
  as_tester wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v Arial /f </dev/null >/dev/null 2>&1 || true
}
stop_wine() { as_tester wineserver -k >/dev/null 2>&1 || true; }

# Runs ctest as the test user with the given options; a test that Wine failed to start
# (it failed within a second and printed nothing, not even GoogleTest's first line) is run
# once more, and the log says so. Any other failure stands as it is: a test that fails now
# and then is a fault to find, not to hide.
#   ctest_under_wine BUILD_DIR [CTEST OPTION...]
ctest_under_wine() {
  local dir=$1
  shift
  local junit=$dir/Testing/roder-results.xml status=0
  rm -f "$junit"
  as_tester ctest --test-dir "$dir" --output-on-failure --no-tests=error --output-junit "$junit" "$@" || status=$?
  ((status != 0)) || return 0
  local unstarted=()
  [[ -f $junit ]] && mapfile -t unstarted < <(not_started_tests "$junit")
  ((${#unstarted[@]})) || return "$status"
  local name pattern=""
  for name in "${unstarted[@]}"; do
    echo "== rerun: $name (Wine did not start it: no output, failed within a second)"
    pattern+="${pattern:+|}$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$name")"
  done
  # The first run's other failures, if any, still fail the stage.
  local failed
  failed=$(grep -c '<testcase .*status="fail"' "$junit" || true)
  as_tester ctest --test-dir "$dir" --output-on-failure --no-tests=error "$@" -R "^($pattern)\$" || return 1
  ((failed == ${#unstarted[@]})) || return "$status"
}

# Names of the failed tests of a ctest JUnit file that ran under a second with no output.
not_started_tests() {
  awk '
    /<testcase / {
      name = ""; seconds = 0; failed = ($0 ~ /status="fail"/); silent = 0
      if (match($0, / name="[^"]*"/)) name = substr($0, RSTART + 7, RLENGTH - 8)
      if (match($0, / time="[^"]*"/)) seconds = substr($0, RSTART + 7, RLENGTH - 8) + 0
    }
    /<system-out><\/system-out>/ { silent = 1 }
    /<\/testcase>/ { if (failed && silent && seconds < 1) print name }
  ' "$1" | sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g'
}
