#!/bin/sh
# Checks the project's own C++ sources with clang-format (.clang-format) and clang-tidy
# (.clang-tidy), and fails on any finding.
#
#   scripts/lint/lint.sh [--fix-format] [BUILD_DIR]
#
# BUILD_DIR (default build) must hold compile_commands.json: the top-level CMakeLists.txt turns
# CMAKE_EXPORT_COMPILE_COMMANDS on, so any configured build directory has one. --fix-format
# rewrites the files in the project's format instead of only reporting them.
#
# The page's C++ is checked as emscripten compiles it, from the compile_commands.json of the
# emscripten build in BUILD_DIR/web/build (web/CMakeLists.txt), with the target, sysroot and
# definitions em++ adds to its clang (`em++ --cflags`). Without emscripten that part is skipped,
# with a line saying so.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
fix_format=false
if [ "${1:-}" = "--fix-format" ]; then
  fix_format=true
  shift
fi
build=${1:-build}
case "$build" in /*) ;; *) build=$top/$build ;; esac
web_build=$build/web/build
cd "$top"

clang_format=$(command -v clang-format || command -v clang-format-14) || { echo "lint: clang-format not found" >&2; exit 2; }
clang_tidy=$(command -v clang-tidy || command -v clang-tidy-14) || { echo "lint: clang-tidy not found" >&2; exit 2; }
[ -f "$build/compile_commands.json" ] || {
  echo "lint: $build/compile_commands.json missing; configure first: cmake -S . -B $build" >&2
  exit 2
}

# The page's part: the emscripten build's database, or the reason there is none.
check_page=false
if ! command -v em++ >/dev/null; then
  echo "lint: the page's C++ is not checked: emscripten (em++) is not installed"
elif [ -f "$web_build/compile_commands.json" ]; then
  check_page=true
elif grep -q '^GAVERON_PAGE_BUILT:INTERNAL=OFF$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "lint: the page's C++ is not checked: $build leaves the page out (GAVERON_BUILD_WEB)"
else
  echo "lint: $web_build/compile_commands.json missing; build the page first:" \
    "cmake --build $build --target gaveron_web" >&2
  exit 2
fi

sources=$(git ls-files '*.cpp' '*.h')
status=0

if $fix_format; then
  echo "$sources" | xargs "$clang_format" -i
else
  echo "clang-format: checking $(echo "$sources" | wc -l) files"
  echo "$sources" | xargs "$clang_format" --dry-run -Werror || status=1
fi

report=$(mktemp)
page_database=$(mktemp -d)
trap 'rm -rf "$report" "$page_database"' EXIT

# The project's units a database compiles: without Google Benchmark or OSMesa there is no bench/
units_of() {
  git ls-files '*.cpp' | while read -r unit; do
    grep -q "\"file\": \"$top/$unit\"" "$1" && echo "$unit"
  done
}

# clang-tidy runs on the translation units (the headers through HeaderFilterRegex), several at
# a time; its own summary lines go to standard error and are dropped
units=$(units_of "$build/compile_commands.json")
echo "clang-tidy: checking $(echo "$units" | wc -l) translation units"
echo "$units" | xargs -P "$(nproc)" -n 1 "$clang_tidy" -p "$build" --quiet 2>/dev/null >"$report"

if $check_page; then
  # Every unit the page's build compiles, once: the page with its heap calls counted compiles
  # the page's sources again with the same flags. Under wasm32 long and size_t are 32 bits, so
  # the units shared with the native build can find what the native check cannot.
  python3 - "$web_build/compile_commands.json" "$page_database/compile_commands.json" <<'PY'
import json, sys
seen, kept = set(), []
for entry in json.load(open(sys.argv[1])):
    if entry["file"] not in seen:
        seen.add(entry["file"])
        kept.append(entry)
json.dump(kept, open(sys.argv[2], "w"), indent=1)
PY
  page_units=$(units_of "$page_database/compile_commands.json")
  # em++ runs clang with these before the unit's own flags; the database holds only the latter
  page_args=$(em++ --cflags | tr ' ' '\n' | sed -n 's/^./--extra-arg-before=&/p')
  echo "clang-tidy: checking $(echo "$page_units" | wc -l) translation units as emscripten compiles them"
  # \$page_args unquoted: one word an argument
  echo "$page_units" | xargs -P "$(nproc)" -n 1 "$clang_tidy" -p "$page_database" --quiet $page_args \
    2>/dev/null >>"$report"
fi

if grep -q ': \(warning\|error\):' "$report"; then
  # a header's finding is reported once per unit that includes it
  awk '/: (warning|error):/ { if (!seen[$0]++) print; next } { print }' "$report"
  echo "clang-tidy: $(grep ': \(warning\|error\):' "$report" | sort -u | wc -l) findings"
  status=1
fi
[ "$status" -eq 0 ] && echo "lint: no findings"
exit "$status"
