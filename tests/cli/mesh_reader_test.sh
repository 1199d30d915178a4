#!/bin/sh
# Reads gaveron-mesh's OBJ and STL files with an independent reader, Assimp's command-line tool
# (assimp-utils), and compares what it finds with gaveron-mesh stats. Usage:
# mesh_reader_test.sh GAVERON_MESH
mesh=$1
. "$(dirname "$0")/harness.sh"

# field FILE KEY: one number of the stats JSON
field() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1" "$2"; }

# faces PRIMITIVE: sum of the faces of the meshes of that primitive type in assimp's table
# "    0 (name): [vertices / bones / faces | primitive]"; with -r no post-processing merges,
# drops or converts anything, so the counts are those of the file
faces() { awk -v kind="$1" -F'[][/|]' '/^ +[0-9]+ \(/ && $5 ~ kind { sum += $4 } END { print sum + 0 }' "$scratch/info"; }
vertices() { awk -v kind="$1" -F'[][/|]' '/^ +[0-9]+ \(/ && $5 ~ kind { sum += $2 } END { print sum + 0 }' "$scratch/info"; }

# the cone at 8 rows has zero-area apex triangles and zero normals; counts of 3 and 60 are the
# sliders' ends
for case in "cube 4 4" "cube 3 7" "cylinder 60 3" "cone 5 8" "cone 10 10" "sphere 60 60" "torus 3 3" "torus 24 12"; do
  set -- $case
  name=$(echo "$case" | tr ' ' '-')
  "$mesh" stats "$@" --json >"$scratch/stats.json" || fail "$case: stats failed"
  triangles=$(field "$scratch/stats.json" triangles)
  sent=$(field "$scratch/stats.json" vertices_sent)
  lines=$(field "$scratch/stats.json" normal_lines)

  "$mesh" obj "$@" --normals -o "$scratch/$name.obj" || fail "$case: obj failed"
  assimp info "$scratch/$name.obj" -r >"$scratch/info" 2>&1 || fail "$case: assimp cannot read the OBJ"
  [ "$(faces triangle)" -eq "$triangles" ] || fail "$case: assimp finds $(faces triangle) triangles in the OBJ, stats $triangles"
  [ "$(vertices triangle)" -eq "$sent" ] || fail "$case: assimp finds $(vertices triangle) triangle vertices in the OBJ, stats $sent"
  [ "$(faces line)" -eq "$lines" ] || fail "$case: assimp finds $(faces line) lines in the OBJ, stats $lines"

  "$mesh" stl "$@" -o "$scratch/$name.stl" || fail "$case: stl failed"
  assimp info "$scratch/$name.stl" -r >"$scratch/info" 2>&1 || fail "$case: assimp cannot read the STL"
  [ "$(faces triangle)" -eq "$triangles" ] || fail "$case: assimp finds $(faces triangle) triangles in the STL, stats $triangles"

  # assimp's bounding box (printed to six decimals) against the one stats gives
  python3 - "$scratch/stats.json" "$scratch/info" <<'PY' || fail "$case: bounding boxes differ"
import json, re, sys
box = json.load(open(sys.argv[1]))["bounding_box"]
info = open(sys.argv[2]).read()
low = [float(v) for v in re.search(r"Minimum point\s+\(([^)]*)\)", info).group(1).split()]
high = [float(v) for v in re.search(r"Maximum point\s+\(([^)]*)\)", info).group(1).split()]
assert all(abs(a - b) <= 1e-6 for a, b in zip(low + high, box["min"] + box["max"])), (low, high, box)
PY
done

finish
