#!/bin/sh
# Checks the project's own C++ sources with clang-format (.clang-format) and clang-tidy
# (.clang-tidy), and fails on any finding.
#
#   scripts/lint/lint.sh [--fix-format] [BUILD_DIR]
#
# BUILD_DIR (default build) must hold compile_commands.json: the top-level CMakeLists.txt turns
# CMAKE_EXPORT_COMPILE_COMMANDS on, so any configured build directory has one. --fix-format
# rewrites the files in the project's format instead of only reporting them.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
fix_format=false
if [ "${1:-}" = "--fix-format" ]; then
  fix_format=true
  shift
fi
build=${1:-build}
case "$build" in /*) ;; *) build=$top/$build ;; esac
cd "$top"

clang_format=$(command -v clang-format || command -v clang-format-14) || { echo "lint: clang-format not found" >&2; exit 2; }
clang_tidy=$(command -v clang-tidy || command -v clang-tidy-14) || { echo "lint: clang-tidy not found" >&2; exit 2; }
[ -f "$build/compile_commands.json" ] || {
  echo "lint: $build/compile_commands.json missing; configure first: cmake -S . -B $build" >&2
  exit 2
}

sources=$(git ls-files '*.cpp' '*.h')
status=0

if $fix_format; then
  echo "$sources" | xargs "$clang_format" -i
else
  echo "clang-format: checking $(echo "$sources" | wc -l) files"
  echo "$sources" | xargs "$clang_format" --dry-run -Werror || status=1
fi

# clang-tidy runs on the translation units (the headers through HeaderFilterRegex), several at
# a time; its own summary lines go to standard error and are dropped
# only the units this build compiles: without Google Benchmark or OSMesa there is no bench/
units=$(git ls-files '*.cpp' | while read -r unit; do
  grep -q "\"file\": \"$top/$unit\"" "$build/compile_commands.json" && echo "$unit"
done)
echo "clang-tidy: checking $(echo "$units" | wc -l) translation units"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
echo "$units" | xargs -P "$(nproc)" -n 1 "$clang_tidy" -p "$build" --quiet 2>/dev/null >"$report"
if grep -q ': \(warning\|error\):' "$report"; then
  # a header's finding is reported once per unit that includes it
  awk '/: (warning|error):/ { if (!seen[$0]++) print; next } { print }' "$report"
  echo "clang-tidy: $(grep ': \(warning\|error\):' "$report" | sort -u | wc -l) findings"
  status=1
fi
[ "$status" -eq 0 ] && echo "lint: no findings"
exit "$status"
