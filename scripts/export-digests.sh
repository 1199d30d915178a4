#!/bin/sh
# Prints one line per export: the command line and the SHA-256 of what `gaveron-mesh` writes for
# it (the file, standard error and the exit status), over the export commands and stats, every
# shape the tool lists, a spread of counts (both ends, the small counts that draw slivers, some
# past 60) and the options that change a file, sorted. Run it before and after a change to the
# writers or the library and diff the two outputs: equal lines mean byte-identical files.
#   scripts/export-digests.sh build/gaveron-mesh/gaveron-mesh > digests.txt
set -eu
mesh=${1:?usage: export-digests.sh PATH_TO_GAVERON_MESH}
jobs=${JOBS:-$(nproc)}
counts="-1 0 1 2 3 5 10 17 60"
# a few larger ones, each pair given whole
large="1000,2 2,1000 200,200 61,59"
# each command with the option sets it takes, one set a word, ',' between an option's words
options_obj="- --normals --indexed --indexed,--normals --weld,1e-5 --weld,0 --weld,0.01,--normals"
options_stl="- --weld,1e-5 --weld,0 --weld,0.01"
options_gltf="- --normals --indexed --indexed,--normals --weld,1e-5 --weld,0.01,--normals"
options_ply="- --indexed --weld,1e-5 --weld,0.01"
options_3mf="- --weld,1e-5 --weld,0.01"
options_stats="- --json --weld,1e-5 --weld,0.01 --weld,0,--json"
catalog=$("$mesh" list) || { echo "export-digests.sh: $mesh list failed" >&2; exit 1; }
shapes=$(printf '%s\n' "$catalog" | cut -d' ' -f1)
[ -n "$shapes" ] || { echo "export-digests.sh: $mesh list printed no shape" >&2; exit 1; }
pairs=$(for x in $counts; do for y in $counts; do echo "$x,$y"; done; done; echo "$large" | tr ' ' '\n')
for command in obj stl gltf ply 3mf stats; do
  eval "sets=\$options_$command"
  for shape in $shapes; do
    for pair in $pairs; do
      for set in $sets; do
        words=$(echo "$pair" | tr ',' ' ')
        [ "$set" = - ] || words="$words $(echo "$set" | tr ',' ' ')"
        echo "$command $shape $words"
      done
    done
  done
done | xargs -P "$jobs" -L 1 sh -c '
  mesh=$1; shift
  digest=$( { "$mesh" "$@" -o - 2>&1; echo "exit status $?"; } | sha256sum | cut -d" " -f1)
  echo "$* $digest"' sh "$mesh" | sort
