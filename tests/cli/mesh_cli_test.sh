#!/bin/sh
# gaveron-mesh as a user meets it: exit statuses, error lines, files that appear whole or not at
# all, and its help: every command's, the man page's synopsis and version against the program's.
# Usage: mesh_cli_test.sh GAVERON_MESH
mesh=$1
manual=$(dirname "$0")/../../gaveron-mesh/gaveron-mesh.1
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

leftovers() { find "$1" -name '.gaveron-mesh-*' | wc -l; }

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
cp "$scratch/out" "$scratch/help"

# the usage lines of --help, without "usage:" and the indent: one a command, then the general ones
sed -n 's/^\(usage:\|      \) gaveron-mesh /gaveron-mesh /p' "$scratch/help" >"$scratch/usages"
# the commands, as the usage after an error lists them: "(COMMAND trace, obj, ... or list; ..."
commands=$("$mesh" 2>&1 | sed -n 's/.*(COMMAND \([^;]*\);.*/\1/p' | sed 's/,//g; s/ or / /')
[ -n "$commands" ] || fail "no list of commands after an error"
for command in $commands; do
  usage=$(grep "^gaveron-mesh $command\( \|$\)" "$scratch/usages")
  [ -n "$usage" ] || fail "--help has no usage line for $command"
  for flag in --help -h; do
    expect 0 "" "$command" "$flag"
    [ "$(head -n 1 "$scratch/out")" = "usage: $usage" ] || fail "$command $flag: first line '$(head -n 1 "$scratch/out")'"
  done
  # each option the usage line names is described in the command's help
  for option in $(echo "$usage" | grep -Eo -- '[[ ]-{1,2}[a-z]+' | tr -d '[ ' | sort -u); do
    grep -q -- "^  .*$option" "$scratch/out" || fail "$command --help does not describe $option"
  done
done
expect 0 "" --version
version=$(cat "$scratch/out")
echo "$version" | grep -Eqx 'gaveron-mesh [0-9]+\.[0-9]+\.[0-9]+' || fail "--version printed '$version'"

# the man page: its synopsis is the usage lines, its version the program's, its shapes the list's
groff -man -Tascii -rLL=200n -P-cbou "$manual" 2>/dev/null >"$scratch/manual"
sed -n '/^SYNOPSIS/,/^DESCRIPTION/s/^       \(gaveron-mesh .*\)/\1/p' "$scratch/manual" >"$scratch/synopsis"
cmp -s "$scratch/synopsis" "$scratch/usages" || fail "the man page's synopsis differs from the usage lines:
$(diff "$scratch/synopsis" "$scratch/usages")"
grep -q "^\.TH GAVERON-MESH 1 \"[0-9]*\" \"Gaveron ${version#gaveron-mesh }\"" "$manual" ||
  fail "the man page's title line does not name version ${version#gaveron-mesh }"
shapes=$("$mesh" list | awk '{ names[NR] = $1 } END { for (i = 1; i <= NR; i++) printf "%s%s", names[i], i == NR ? "" : i == NR - 1 ? " or " : ", " }')
grep -q "$shapes" "$scratch/help" || fail "--help does not name the shapes as '$shapes'"
tr -s ' \n' ' ' <"$scratch/manual" | grep -q "is $shapes" || fail "the man page does not name the shapes as '$shapes'"
range=$(sed -n 's/.*\(an integer from [-0-9]* to [0-9]*\).*/\1/p' "$scratch/help")
[ -n "$range" ] || fail "--help gives no count range"
expect 2 "gaveron-mesh: bad SEGMENTS_X '2000' (expected $range)" obj cube 2000 3
tr -s ' \n' ' ' <"$scratch/manual" | grep -q "integers from ${range#an integer from }" ||
  fail "the man page gives another count range than '$range'"

finish
