#!/bin/sh
# The README's run command, checked without a screen: under an Xvfb of its own, the window
# titled "Gaveron" must appear and a press of Escape over it must end the command with status 0.
# Needs Xvfb and xdotool. Usage: run-check.sh [SECONDS_FOR_THE_WINDOW]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
window_timeout=${1:-300}
scratch=$(mktemp -d)
xvfb="" viewer=""

# each runs in a process group of its own, so that stopping it stops what it started
stop() {
  for pid in $viewer $xvfb; do kill -- "-$pid" 2>/dev/null || true; done
  for pid in $viewer $xvfb; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  echo "run-check: $*"
  echo "run-check: the command's output:"
  sed 's/^/  /' "$scratch/log"
  exit 1
}

# Xvfb writes its display number to -displayfd once it takes connections
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "run-check: Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$scratch/display")
export DISPLAY

(cd "$top" && exec setsid sh scripts/setup/bootstrap.sh run) >"$scratch/log" 2>&1 &
viewer=$!
started=$(date +%s)
window=""
while [ -z "$window" ]; do
  kill -0 "$viewer" 2>/dev/null || fail "the command ended before a window titled Gaveron appeared"
  [ $(($(date +%s) - started)) -lt "$window_timeout" ] || fail "no window titled Gaveron within $window_timeout s"
  sleep 0.2
  window=$(xdotool search --onlyvisible --name '^Gaveron$' 2>/dev/null | head -n 1) || true
done
echo "run-check: the window titled Gaveron is open on $DISPLAY"

# keys go to the window under the pointer when no window manager runs
xdotool mousemove --window "$window" 300 300 key Escape
for _ in $(seq 200); do
  kill -0 "$viewer" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$viewer" 2>/dev/null && fail "the command still runs 20 s after Escape"
status=0
wait "$viewer" || status=$?
viewer=""
[ "$status" -eq 0 ] || fail "Escape ended the command with status $status"
echo "run-check: Escape ended the command with status 0"
