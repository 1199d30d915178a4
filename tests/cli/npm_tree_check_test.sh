#!/bin/sh
# scripts/setup/npm-tree-check.js over small made-up trees: a tree passes only when it holds
# exactly the listed packages at their versions and integrities. Usage: npm_tree_check_test.sh
command -v node >/dev/null 2>&1 || { echo "skipped: no node (Debian's nodejs)"; exit 77; }
check="$(dirname "$0")/../../scripts/setup/npm-tree-check.js"
. "$(dirname "$0")/harness.sh"

# tree NAME@VERSION=INTEGRITY...: a node_modules tree in $scratch/tree as npm leaves it, with its
# hidden lockfile
tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  entries=""
  for package in "$@"; do
    pinned=${package%%=*} integrity=${package#*=}
    name=${pinned%@*} version=${pinned##*@}
    mkdir -p "$scratch/tree/$name"
    echo "{\"name\": \"$name\", \"version\": \"$version\"}" >"$scratch/tree/$name/package.json"
    entries="$entries${entries:+,} \"node_modules/$name\": {\"version\": \"$version\", \"integrity\": \"$integrity\"}"
  done
  echo "{\"lockfileVersion\": 3, \"packages\": {$entries}}" >"$scratch/tree/.package-lock.json"
}

# expect STATUS LINE LIST_LINE...: the check of $scratch/tree against a list of these lines
expect() {
  status=$1 line=$2
  shift 2
  printf '# a comment\n' >"$scratch/list"
  printf '%s\n' "$@" >>"$scratch/list"
  said=$(node "$check" "$scratch/list" "$scratch/tree")
  actual=$?
  [ "$actual" -eq "$status" ] || fail "list '$*': status $actual, expected $status"
  [ "$said" = "$line" ] || fail "list '$*': said '$said', expected '$line'"
}

tree a@1.0.0=sha512-A @s/b@2.0.0-dev.1=sha512-B
expect 0 "" "a@1.0.0 sha512-A" "@s/b@2.0.0-dev.1 sha512-B"
expect 1 "npm packages: a is 1.0.0 sha512-A, listed 1.0.0 sha512-X" "a@1.0.0 sha512-X" "@s/b@2.0.0-dev.1 sha512-B"
expect 1 "npm packages: @s/b is 2.0.0-dev.1 sha512-B, listed 2.0.0 sha512-B" "a@1.0.0 sha512-A" "@s/b@2.0.0 sha512-B"
expect 1 "npm packages: @s/b is installed but not listed" "a@1.0.0 sha512-A"
expect 1 "npm packages: c@1.0.0 is not installed" "a@1.0.0 sha512-A" "@s/b@2.0.0-dev.1 sha512-B" "c@1.0.0 sha512-C"
# the files themselves must be there, not only the lockfile's word for them
rm -rf "$scratch/tree/a"
expect 1 "npm packages: a@1.0.0 is not installed" "a@1.0.0 sha512-A" "@s/b@2.0.0-dev.1 sha512-B"
rm -rf "$scratch/tree"
expect 1 "npm packages: a@1.0.0 is not installed" "a@1.0.0 sha512-A"
finish
