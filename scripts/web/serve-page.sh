#!/bin/sh
# Serves the page's folder on 127.0.0.1 and prints its address; Ctrl-C stops it. The folder is
# static files only (index.html, gaveron.js, gaveron.wasm): any static host serves it as well.
#   scripts/web/serve-page.sh [PAGE_DIR [PORT]]     (default build/web/build/page, port 8000;
#                                                    port 0 lets the system choose a free one)
#   scripts/web/serve-page.sh --check PORT          only whether PORT is free to serve on
# The port is taken before the address is printed: when another program holds it, one line says
# so, status 1, and no address is printed (it would be that program's).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = --check ]; then
  check=1
  page=""
  port=${2:-8000}
else
  check=0
  page=${1:-$top/build/web/build/page}
  port=${2:-8000}
fi
case "$port" in
  '' | *[!0-9]* | 0?*) echo "serve-page.sh: the port must be a number from 0 to 65535, not '$port'" >&2; exit 2 ;;
esac
[ "$port" -le 65535 ] || { echo "serve-page.sh: the port must be a number from 0 to 65535, not '$port'" >&2; exit 2; }
if [ "$check" = 0 ] && [ ! -f "$page/index.html" ]; then
  echo "serve-page.sh: no page in $page; build it first: make web" >&2
  exit 1
fi
exec python3 - "$check" "$port" "$page" <<'EOF'
import errno
import functools
import http.server
import sys

check, port, page = sys.argv[1] == "1", int(sys.argv[2]), sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    # served as application/wasm, the browser compiles the wasm while it arrives
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})


try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=page))
except OSError as error:
    if error.errno == errno.EADDRINUSE:
        other = port + 1 if port < 65535 else 8000
        print("serve-page.sh: port %d on 127.0.0.1 is in use by another program; give another: "
              "make web PORT=%d, or bootstrap.sh web %d" % (port, other, other), file=sys.stderr)
    else:
        print("serve-page.sh: cannot serve on 127.0.0.1 port %d: %s" % (port, error.strerror), file=sys.stderr)
    sys.exit(1)
if check:
    server.server_close()
    sys.exit(0)
print("the page: http://127.0.0.1:%d/  (Ctrl-C stops the server)" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
finally:
    server.server_close()
EOF
