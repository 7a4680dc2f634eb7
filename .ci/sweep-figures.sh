#!/usr/bin/env bash
# Sums the figures every save sweep printed in a test run ("<path>: <calls> calls, <runs>
# runs: ... <wrong> wrong") and prints them as one line: "<label> sweep: <runs> runs,
# <wrong> wrong". Fails when no sweep printed its figures or when a run was wrong.
#   usage: .ci/sweep-figures.sh LABEL FILE...
set -euo pipefail
label=$1
shift
grep -hoE '[0-9]+ calls, [0-9]+ runs: [0-9]+ failed as expected, [0-9]+ recovered, [0-9]+ ignored attribute steps, [0-9]+ wrong' "$@" |
  awk -v label="$label" '
    { runs += $3; wrong += $(NF - 1); sweeps++ }
    END {
      printf "%s sweep: %d runs, %d wrong\n", label, runs, wrong
      if (sweeps == 0) { print "ci: no save sweep printed its figures" > "/dev/stderr"; exit 1 }
      exit wrong > 0
    }'
