#!/usr/bin/env bash
# Starts the real program on a virtual display (offscreen when xvfb-run is missing) and lets it run
# through its splash. It passes when the program is still running when the time is up: a crash or
# an early exit during start-up fails.
set -u
program="$1"
seconds="${2:-14}"
if command -v xvfb-run >/dev/null; then
  xvfb-run -a timeout "$seconds" "$program"
else
  QT_QPA_PLATFORM=offscreen timeout "$seconds" "$program"
fi
status=$?
if [ "$status" -ne 124 ]; then
  echo "the program ended during start-up with status $status"
  exit 1
fi
exit 0
