#!/bin/sh
# Serves the page's folder on 127.0.0.1 and prints its address; Ctrl-C stops it. The folder is
# static files only (index.html, gaveron.js, gaveron.wasm): any static host serves it as well.
#   scripts/web/serve-page.sh [PAGE_DIR [PORT]]     (default build/web/build/page, port 8000)
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
page=${1:-$top/build/web/build/page}
port=${2:-8000}
[ -f "$page/index.html" ] || { echo "serve-page.sh: no page in $page; build it first: make web" >&2; exit 1; }
echo "the page: http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port"
