#!/usr/bin/env bash
# Runs the screenshot test (or the window tests matching the filter given second) on a virtual X display;
# without xvfb-run it is skipped.
set -u
tests="$1"
filter="${2:-*Screenshot*}"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: screenshot test skipped"
  exit 0
fi
# On a real display Qt talks to D-Bus, whose library keeps an allocation to the end: not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan_system.supp"
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb "$tests" "--gtest_filter=$filter"
