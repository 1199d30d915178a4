#!/bin/sh
# Installs the Debian package with apt on this machine for real, runs the installed
# gaveron-mesh and removes the package again. It changes the system, so it runs only where that
# is wanted: .ci/run sets GAVERON_SYSTEM_INSTALL_TEST=1 on its throwaway machine; elsewhere the
# test is skipped (status 77) and debian_package checks the package in a scratch root instead.
# Usage: apt_install_test.sh BUILD_DIR
build=$1
[ "${GAVERON_SYSTEM_INSTALL_TEST:-}" = 1 ] || { echo "skipped: set GAVERON_SYSTEM_INSTALL_TEST=1 to install for real"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing with apt needs root"; exit 77; }
. "$(dirname "$0")/harness.sh"

if dpkg-query -W -f='${Status}' gaveron 2>/dev/null | grep -q "install ok installed"; then
  fail "gaveron is installed already; this test would replace it"
  finish
fi
(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "cpack"; finish; }
deb=$(ls "$scratch"/out/gaveron_*.deb | head -n 1)
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "apt-get install $deb"; finish; }
dpkg -L gaveron | grep -qx /usr/bin/gaveron-mesh || fail "the package put no /usr/bin/gaveron-mesh"
/usr/bin/gaveron-mesh --help >"$scratch/help" 2>&1 || fail "the installed gaveron-mesh --help failed"
grep -q '^usage: gaveron-mesh' "$scratch/help" || fail "the installed gaveron-mesh --help printed no usage"
[ -x /usr/bin/gaveron ] || fail "the package put no /usr/bin/gaveron"
/usr/bin/gaveron-mesh render cube -o "$scratch/cube.png" >"$scratch/render" 2>&1 ||
  { cat "$scratch/render"; fail "the installed gaveron-mesh cannot render"; }
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q gaveron >"$scratch/purge.log" 2>&1 ||
  { cat "$scratch/purge.log"; fail "apt-get purge gaveron"; }
[ ! -e /usr/bin/gaveron-mesh ] || fail "removing the package left /usr/bin/gaveron-mesh behind"
finish
