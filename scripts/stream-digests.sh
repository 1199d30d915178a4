#!/bin/sh
# Prints one line per stream: SHAPE PASS X Y and the SHA-256 of what `gaveron-mesh trace` writes
# for it, over every shape the tool lists, both passes, X and Y in 1..60 plus 0 and -1, sorted.
# Run it before and after a change to the primitives and diff the two outputs: equal lines mean
# bit-identical streams. The tool's exit status is part of each digest.
#   scripts/stream-digests.sh build/gaveron-mesh/gaveron-mesh > digests.txt
set -eu
mesh=${1:?usage: stream-digests.sh PATH_TO_GAVERON_MESH}
jobs=${JOBS:-$(nproc)}
counts="-1 0 $(seq 1 60)"
# the shapes as the tool lists them: NAME OBJ_TYPE LABEL a line
catalog=$("$mesh" list) || { echo "stream-digests.sh: $mesh list failed" >&2; exit 1; }
shapes=$(printf '%s\n' "$catalog" | cut -d' ' -f1)
[ -n "$shapes" ] || { echo "stream-digests.sh: $mesh list printed no shape" >&2; exit 1; }
for shape in $shapes; do
  for pass in draw normals; do
    for x in $counts; do
      for y in $counts; do
        echo "$shape $pass $x $y"
      done
    done
  done
done | xargs -P "$jobs" -L 1 sh -c '
  mesh=$1; shift
  digest=$( { "$mesh" trace "$@"; echo "exit status $?"; } | sha256sum | cut -d" " -f1)
  echo "$* $digest"' sh "$mesh" | sort
