#!/bin/sh
# Installs whatever Debian packages are missing, builds, then opens the viewer ("run"), runs
# every test ("test"), runs the benchmarks ("bench") or builds the page and serves it on
# 127.0.0.1 ("web", on port 8000 or the PORT given; a port another program holds is refused in
# one line before anything is built). Safe to run again on a machine where
# everything is installed. "test" also installs the npm packages the tests run into .cache/npm
# of the checkout; Debian's npm is installed for that only when they must be fetched.
# --packages-only installs and stops.
# Usage: bootstrap.sh [--packages-only] run|test|bench|web [PORT]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
packages_only=false
[ "${1:-}" = --packages-only ] && { packages_only=true; shift; }
goal=${1:-run}
port=${2:-8000}
[ $# -le 1 ] || { [ "$goal" = web ] && [ $# -eq 2 ]; } || { echo "usage: $0 [--packages-only] run|test|bench|web [PORT]" >&2; exit 2; }
case "$goal" in
  run) lists="$here/packages-build.txt" ;;
  test) lists="$here/packages-build.txt $here/packages-test.txt $here/packages-web.txt" ;;
  bench) lists="$here/packages-build.txt $here/packages-bench.txt" ;;
  web) lists="$here/packages-build.txt $here/packages-web.txt" ;;
  *) echo "usage: $0 [--packages-only] run|test|bench|web [PORT]" >&2; exit 2 ;;
esac

# install_missing PACKAGE...: apt-get installs those not installed yet
install_missing() {
  missing=""
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
      *"install ok installed"*) ;;
      *) missing="$missing $package" ;;
    esac
  done
  [ -n "$missing" ] || return 0
  echo "installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

install_missing $(cat $lists | grep -v '^#')

if [ "$goal" = test ] && ! sh "$here/npm-packages.sh" --check "$top/.cache/npm"; then
  command -v npm >/dev/null 2>&1 || install_missing npm
  sh "$here/npm-packages.sh" "$top/.cache/npm"
fi

$packages_only && exit 0
if [ "$goal" = web ]; then
  # the port first: a build of minutes should not end in a port someone else holds
  sh "$top/scripts/web/serve-page.sh" --check "$port"
  exec make -C "$top" web PORT="$port"
fi
exec make -C "$top" "$goal"
