#!/bin/sh
# `cmake --install` into a scratch prefix: the programs, the desktop entry, the icons and the man
# pages land where a freedesktop desktop and man look for them. Usage: install_test.sh BUILD_DIR
build=$1
. "$(dirname "$0")/harness.sh"

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "cmake --install"; }

expected="bin/gaveron
bin/gaveron-mesh
share/applications/gaveron.desktop
share/doc/gaveron/copyright
share/icons/hicolor/128x128/apps/gaveron.png
share/icons/hicolor/48x48/apps/gaveron.png
share/icons/hicolor/scalable/apps/gaveron.svg
share/man/man1/gaveron-mesh.1.gz
share/man/man1/gaveron.1.gz"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$actual"

[ -x "$prefix/bin/gaveron" ] || fail "gaveron is not executable"
"$prefix/bin/gaveron-mesh" --help >"$scratch/help" 2>&1 || fail "installed gaveron-mesh --help failed"
grep -q '^usage: gaveron-mesh' "$scratch/help" || fail "installed gaveron-mesh --help printed no usage"
# render draws in the installed program's own process
"$prefix/bin/gaveron-mesh" render torus -o "$scratch/torus.png" >"$scratch/render" 2>&1 ||
  { cat "$scratch/render"; fail "installed gaveron-mesh render failed"; }
[ "$(head -c 8 "$scratch/torus.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "render wrote no PNG"

desktop-file-validate "$prefix/share/applications/gaveron.desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=gaveron' "$prefix/share/applications/gaveron.desktop" || fail "desktop entry does not start gaveron"
grep -qx 'Icon=gaveron' "$prefix/share/applications/gaveron.desktop" || fail "desktop entry names another icon"

# each PNG has the size of the directory it is in; the SVG is well-formed
python3 - "$prefix/share/icons/hicolor" <<'PY' || fail "icons"
import struct, sys, xml.etree.ElementTree as tree
root = sys.argv[1]
for size in (48, 128):
    data = open(f"{root}/{size}x{size}/apps/gaveron.png", "rb").read(24)
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    assert struct.unpack(">II", data[16:24]) == (size, size), (size, struct.unpack(">II", data[16:24]))
assert tree.parse(f"{root}/scalable/apps/gaveron.svg").getroot().tag == "{http://www.w3.org/2000/svg}svg"
PY

# the man pages are gzip files that groff formats without a warning
for page in gaveron gaveron-mesh; do
  file=$prefix/share/man/man1/$page.1.gz
  gzip -t "$file" || fail "$page.1.gz is not gzip"
  warnings=$(gzip -dc "$file" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  gzip -dc "$file" | grep -q "^\.TH $(echo "$page" | tr a-z A-Z) 1" || fail "$page.1 has no title line"
done

finish
