#!/bin/sh
# Prints one line per primitive, pass and pair of counts: the SHA-256 of gaveron-mesh's trace.
# Run it before and after a change to primitives/ and diff the two outputs: any emitted value
# that changed shows as a differing line.
# Usage: sh bench/trace-digests.sh [BUILD_DIR]
set -eu
mesh="${1:-build}/tools/mesh/gaveron-mesh"
pairs="0 0
-1 -1
0 5
5 0
-1 7"
n=1
while [ $n -le 60 ]; do pairs="$pairs
$n $n"; n=$((n + 1)); done
for x in 3 4 5 7 10 17 31 60; do
  for y in 3 4 5 7 10 17 31 60; do
    [ "$x" = "$y" ] || pairs="$pairs
$x $y"
  done
done
for shape in cube cylinder cone sphere torus; do
  for pass in draw normals; do
    echo "$pairs" | while read -r x y; do
      digest=$("$mesh" trace "$shape" "$pass" "$x" "$y" | sha256sum | cut -d' ' -f1)
      echo "$shape $pass $x $y $digest"
    done
  done
done
