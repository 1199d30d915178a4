#!/bin/sh
# Installs whatever Debian packages are missing, builds, then opens the viewer ("run"), runs
# every test ("test") or runs the benchmarks ("bench"). Safe to run again on a machine where
# everything is installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
goal=${1:-run}
case "$goal" in
  run) lists="$here/packages-build.txt" ;;
  test) lists="$here/packages-build.txt $here/packages-test.txt" ;;
  bench) lists="$here/packages-build.txt $here/packages-bench.txt" ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=""
for package in $(cat $lists | grep -v '^#'); do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $package" ;;
  esac
done

if [ -n "$missing" ]; then
  echo "installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

exec make -C "$top" "$goal"
