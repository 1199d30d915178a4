#!/bin/sh
# Runs every benchmark and turns the figures into bench/results.md and bench/results.png.
# Usage: sh bench/run.sh [BUILD_DIR]   (make bench builds first, then calls this)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out="$build/bench/results"
mkdir -p "$out"

# Mesa's immediate mode allocates inside every frame; with glibc's default, adaptive thresholds
# a run's timing depends on what was freed before it. Every run gets the same fixed ones.
GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=33554432:glibc.malloc.top_pad=67108864
export GLIBC_TUNABLES

common="--benchmark_repetitions=${BENCH_REPETITIONS:-7} --benchmark_enable_random_interleaving=true \
--benchmark_min_time=${BENCH_MIN_TIME:-0.5} --benchmark_out_format=json"

# freeglut's shapes need glutInit, and glutInit needs an X display: an Xvfb of our own.
xvfb_pid=""
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap stop_xvfb EXIT INT TERM
unset DISPLAY
if command -v Xvfb >/dev/null 2>&1; then
  display=90
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 320x240x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  tries=0
  while [ ! -e "/tmp/.X11-unix/X$display" ] && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
  if [ -e "/tmp/.X11-unix/X$display" ]; then
    DISPLAY=":$display"
    export DISPLAY
  fi
fi

lscpu >"$out/lscpu.txt"
echo "== replayed streams against gaveron-mesh"
"$build/bench/gaveron_replay_check" "$build/gaveron-mesh/gaveron-mesh" >"$out/replay_check.txt"
echo "all replays identical to their traces"
echo "== tessellation"
"$build/bench/gaveron_tessellation_bench" $common --benchmark_out="$out/tessellation.json"
echo "== frames"
"$build/bench/gaveron_frame_bench" $common --benchmark_out="$out/frames.json"
echo "== frame pairs, llvmpipe rasterizing on the calling thread"
LP_NUM_THREADS=0 "$build/bench/gaveron_frame_bench" $common --benchmark_filter=paired \
  --benchmark_out="$out/frames-single-thread.json"
echo "== the frame as users start it, against fixed thresholds and glibc's defaults"
# The viewer chooses its own heap behaviour at start; a process as users start it has no
# GLIBC_TUNABLES and makes the same choice first. Beside it the fixed thresholds above, and
# glibc's defaults as the viewer had them before it chose. Each round runs one process of each
# kind, the order turning every round, so that all see the same load.
start="--benchmark_repetitions=3 --benchmark_min_time=${BENCH_MIN_TIME:-0.5} --benchmark_out_format=json \
--benchmark_filter=processor_time/[a-z]+/60"
rounds=${BENCH_START_ROUNDS:-6}
rm -f "$out"/start-*.json
round=1
while [ "$round" -le "$rounds" ]; do
  case $((round % 3)) in
    1) order="user fixed defaults" ;;
    2) order="fixed defaults user" ;;
    *) order="defaults user fixed" ;;
  esac
  for side in $order; do
    case $side in
      user) env -u GLIBC_TUNABLES "$build/bench/gaveron_frame_bench" --as-users-start-it $start \
              --benchmark_out="$out/start-user-$round.json" >/dev/null ;;
      fixed) "$build/bench/gaveron_frame_bench" $start --benchmark_out="$out/start-fixed-$round.json" >/dev/null ;;
      defaults) env -u GLIBC_TUNABLES "$build/bench/gaveron_frame_bench" $start \
                  --benchmark_out="$out/start-defaults-$round.json" >/dev/null ;;
    esac
  done
  echo "round $round of $rounds"
  round=$((round + 1))
done
stop_xvfb
xvfb_pid=""
echo "== gaveron-mesh commands against their limits"
# as a user runs them: glibc's own malloc thresholds
env -u GLIBC_TUNABLES "${PYTHON:-/usr/bin/python3}" "$top/bench/mesh_commands.py" "$build" "$out/mesh-commands.json"

# the Debian python3, which python3-matplotlib installs into
"${PYTHON:-/usr/bin/python3}" "$top/bench/plot.py" "$out" "$top/bench"
"${PYTHON:-/usr/bin/python3}" "$top/bench/mesh_plot.py" "$out/mesh-commands.json" "$top/bench"
