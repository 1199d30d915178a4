#!/bin/sh
# gaveron-mesh as a user meets it: exit statuses, error lines, and files that appear whole or
# not at all. Usage: mesh_cli_test.sh GAVERON_MESH
mesh=$1
. "$(dirname "$0")/harness.sh"

# expect STATUS FIRST_STDERR_LINE ARGS...: runs the tool, checks its status and the first line
# it writes to standard error
expect() {
  status=$1 message=$2
  shift 2
  "$mesh" "$@" >"$scratch/out" 2>"$scratch/err"
  actual=$?
  [ "$actual" -eq "$status" ] || fail "gaveron-mesh $*: status $actual, expected $status"
  first=$(head -n 1 "$scratch/err")
  [ "$first" = "$message" ] || fail "gaveron-mesh $*: said '$first', expected '$message'"
}

leftovers() { find "$1" -name '.*partial*' | wc -l; }

expect 2 "gaveron-mesh: missing SHAPE" obj
expect 2 "gaveron-mesh: unknown shape 'teapot' (expected cube, cylinder, cone, sphere or torus)" stl teapot
expect 2 "gaveron-mesh: bad SEGMENTS_X 'ten' (expected an integer from -1000 to 1000)" stats cube ten 10
expect 2 "gaveron-mesh: unknown option '--normals' for stl" stl cube --normals
expect 2 "gaveron-mesh: --force needs -o FILE" obj cube --force
# the usage line of the command follows the error line, and nothing else
[ "$(sed -n 2p "$scratch/err")" = "usage: gaveron-mesh obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [-o FILE [--force]]" ] ||
  fail "no obj usage after the error line"
[ "$(wc -l <"$scratch/err")" -eq 2 ] || fail "an argument error wrote more than two lines"
[ ! -s "$scratch/out" ] || fail "an argument error wrote to standard output"

# standard output and -o give the same bytes
expect 0 "" obj torus 5 7 --normals
cp "$scratch/out" "$scratch/stdout.obj"
expect 0 "" obj torus 5 7 --normals -o "$scratch/file.obj"
cmp -s "$scratch/stdout.obj" "$scratch/file.obj" || fail "obj -o differs from standard output"
[ ! -s "$scratch/out" ] || fail "obj -o also wrote to standard output"
expect 0 "" stl sphere 6 4 -o "$scratch/file.stl"
[ "$(wc -c <"$scratch/file.stl")" -eq $((84 + 50 * 6 * 4 * 2)) ] || fail "stl size"

# an existing file is kept unless --force
echo "keep me" >"$scratch/kept.obj"
expect 1 "gaveron-mesh: '$scratch/kept.obj' already exists (add --force to replace it)" obj cube -o "$scratch/kept.obj"
[ "$(cat "$scratch/kept.obj")" = "keep me" ] || fail "an existing file was changed without --force"
expect 0 "" obj cube 3 3 -o "$scratch/kept.obj" --force
grep -q '^f ' "$scratch/kept.obj" || fail "--force did not replace the file"

# unwritable paths: a missing directory, a path through a regular file (both fail for root too)
expect 1 "gaveron-mesh: cannot write '$scratch/missing/x.obj': No such file or directory" \
  obj cube -o "$scratch/missing/x.obj"
expect 1 "gaveron-mesh: cannot write '$scratch/kept.obj/x.stl': Not a directory" stl cube -o "$scratch/kept.obj/x.stl"
[ "$(leftovers "$scratch")" -eq 0 ] || fail "a temporary file was left behind"

# a standard output that cannot take the data (a full disk) gives status 1
if [ -w /dev/full ]; then
  "$mesh" obj cube >/dev/full 2>"$scratch/err"
  [ $? -eq 1 ] || fail "writing to a full standard output did not give status 1"
fi

# stats --json is one JSON object
expect 0 "" stats cone 8 8 --json
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["triangles"] == 136 and d["euler_characteristic"] == 2' \
  "$scratch/out" || fail "stats --json is not the expected JSON"

expect 0 "" --help
grep -q -- '-o FILE' "$scratch/out" || fail "--help does not describe -o"

finish
