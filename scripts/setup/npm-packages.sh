#!/bin/sh
# Installs the npm packages of packages-npm.txt into PREFIX/node_modules, unless the tree there
# holds them already, and then checks that it holds exactly them, at their versions and
# integrities. npm runs no package scripts. --check only checks. Needs node and, to install, npm.
# Usage: npm-packages.sh [--check] PREFIX
set -eu
here=$(cd "$(dirname "$0")" && pwd)
list="$here/packages-npm.txt"
check_only=false
[ "${1:-}" = --check ] && { check_only=true; shift; }
[ $# -eq 1 ] || { echo "usage: $0 [--check] PREFIX" >&2; exit 2; }
prefix=$1

tree_matches() { command -v node >/dev/null 2>&1 && node "$here/npm-tree-check.js" "$list" "$prefix/node_modules"; }

if tree_matches; then exit 0; fi
if $check_only; then exit 1; fi

specs=$(grep -v '^#' "$list" | awk 'NF { print $1 }')
echo "installing into $prefix:" $specs
# from nothing, so that no package the list no longer names stays behind
rm -rf "$prefix/node_modules" "$prefix/package.json" "$prefix/package-lock.json"
mkdir -p "$prefix"
npm install --prefix "$prefix" --save-exact --ignore-scripts --no-audit --no-fund --loglevel=error $specs
tree_matches || { echo "npm installed other packages than $list lists" >&2; exit 1; }
