#!/bin/sh
# Runs the README's commands on a new minimal Debian 12, as a new user would and as hosted CI
# does: in a root made afresh by debootstrap (--variant=minbase) from the Debian archive apt on
# this machine uses, on a clean clone of the commit checked out here (HEAD: uncommitted changes
# are not part of it), in a chroot with /proc, /sys, /dev, /dev/pts and its own /dev/shm.
#   test       the README's test command (the tests that install for real may: the root goes)
#   run-check  the README's run command under an Xvfb (scripts/ci/run-check.sh)
# Goals run in the order given, in the same root; each phase prints how long it took.
# Whatever happens (a failure, Ctrl-C, SIGTERM, SIGHUP) every process in the root is ended, the
# mounts are undone and the root is removed. The mounts live in a mount namespace of this
# script's own, so none is ever seen on the host, not even if the script is killed outright.
# The npm packages the tests use are fetched here, with this machine's npm and its settings,
# and only the installed tree is copied into the clone. Needs root. The root is made under
# $GAVERON_FRESH_ROOT_DIR (default /var/tmp): a disk, not tmpfs, with 4 GiB free.
# Usage: fresh-root.sh test|run-check...
set -eu

say() { echo "fresh-root: $*"; }
die() {
  echo "fresh-root: $*" >&2
  exit 1
}
usage() {
  echo "usage: $0 test|run-check..." >&2
  exit 2
}

[ $# -gt 0 ] || usage
for goal in "$@"; do
  case "$goal" in
    test | run-check) ;;
    *) usage ;;
  esac
done
[ "$(id -u)" -eq 0 ] || die "must run as root: debootstrap, mount and chroot need it"
for tool in debootstrap unshare setsid chroot git wget ip; do
  command -v "$tool" >/dev/null 2>&1 || die "needs $tool"
done

here=$(cd "$(dirname "$0")" && pwd)
if [ "${GAVERON_FRESH_ROOT_NAMESPACE:-}" != private ]; then
  GAVERON_FRESH_ROOT_NAMESPACE=private exec unshare --mount --propagation private sh "$here/$(basename "$0")" "$@"
fi

top=$(git -C "$here" rev-parse --show-toplevel)
commit=$(git -C "$top" rev-parse HEAD)
suite=bookworm
clone=/root/gaveron # in the root
root_env="HOME=/root LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
root_env="$root_env GAVERON_SYSTEM_INSTALL_TEST=1${http_proxy:+ http_proxy=$http_proxy}"
apt_install="DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends"

# The apt source files of this machine that name the suite, and the first archive they name.
debian_sources() {
  grep -lEw "$suite" /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    2>/dev/null || true
}
archive_url() {
  for file in $(debian_sources); do
    case "$file" in
      *.sources)
        awk -v suite="$suite" '
          function flush() { if (uri != "" && (" " suites " ") ~ (" " suite " ")) { print uri; found = 1; exit } uri = suites = "" }
          /^[ \t]*$/ { flush(); next }
          $1 == "URIs:" { uri = $2 }
          $1 == "Suites:" { $1 = ""; suites = $0 }
          END { if (!found) flush() }' "$file"
        ;;
      *) awk -v suite="$suite" '$1 == "deb" { sub(/\[[^]]*\] */, ""); if ($3 == suite) { print $2; exit } }' "$file" ;;
    esac
  done | head -n 1
}
archive=$(archive_url)
[ -n "$archive" ] || { archive=http://deb.debian.org/debian; say "apt here names no $suite archive; using $archive"; }

parent=${GAVERON_FRESH_ROOT_DIR:-/var/tmp}
mkdir -p "$parent"
case "$(stat -f -c %T "$parent")" in
  tmpfs | ramfs) die "$parent is in memory ($(stat -f -c %T "$parent")): set GAVERON_FRESH_ROOT_DIR to a directory on a disk" ;;
esac
free=$(df -Pk "$parent" | awk 'NR == 2 { print int($4 / 1024) }')
[ "$free" -ge 4096 ] || die "$parent has $free MiB free; the root needs 4096"

# ----- cleaning up -------------------------------------------------------------------------
work=$(cd "$(mktemp -d "$parent/gaveron-fresh-root.XXXXXXXX")" && pwd -P)
root="$work/root"
child=""
times=""

# The live processes of the run: those of the running command's process group, and every one
# whose root is the root. A process ended but not yet waited for (a zombie) no longer counts.
processes_of_run() {
  for proc in /proc/[0-9]*; do
    if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then
      echo "${proc#/proc/}"
    elif [ -n "$child" ] && stat=$(cat "$proc/stat" 2>/dev/null); then
      set -- ${stat##*) } # state, parent, process group, ...
      [ "$3" != "$child" ] || [ "$1" = Z ] || echo "${proc#/proc/}"
    fi
  done
  return 0
}
stop_processes() {
  for signal in TERM KILL; do
    pids=$(processes_of_run)
    [ -n "$pids" ] || break
    kill -s "$signal" $pids 2>/dev/null || true
    for _ in $(seq 50); do
      [ -n "$(processes_of_run)" ] || break
      sleep 0.2
    done
  done
  [ -z "$child" ] || wait "$child" 2>/dev/null || true
}
mounted() { awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts; }
# the last mounted first; a lazy unmount when a plain one fails
unmount_all() {
  for target in $(mounted | tac); do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
  [ -z "$(mounted)" ]
}
clean_up() {
  status=$?
  trap '' INT TERM HUP
  [ -z "$phase" ] || took "$phase (unfinished)"
  say "ending what runs in the root, unmounting, removing $work"
  stop_processes
  if ! unmount_all; then
    say "still mounted, so $work is left in place:" $(mounted)
  elif ! rm -rf --one-file-system "$work"; then
    say "could not remove $work"
  fi
  [ -z "$times" ] || say "times (m:ss):$times"
  exit "$status"
}
trap clean_up EXIT
trap 'say "interrupted"; exit 130' INT
trap 'say "terminated"; exit 143' TERM
trap 'say "hung up"; exit 129' HUP

# ----- running and timing ------------------------------------------------------------------
# run [--log FILE] COMMAND...: in a process group of its own, waited for in the background so
# that a signal is handled at once; --log: its output goes to FILE (this shell's stays put)
run() {
  if [ "$1" = --log ]; then
    log=$2
    shift 2
    setsid "$@" >"$log" 2>&1 &
  else
    setsid "$@" &
  fi
  child=$!
  status=0
  wait "$child" || status=$?
  child=""
  return "$status"
}
phase="" phase_started=0
# begin NAME [WHAT]: a phase starts; took NAME: it ended
begin() {
  say "$1${2:+: $2}"
  phase=$1
  phase_started=$(date +%s)
}
took() {
  phase=""
  seconds=$(($(date +%s) - phase_started))
  duration=$(printf '%d:%02d' $((seconds / 60)) $((seconds % 60)))
  times="$times${times:+,} $1 $duration"
  say "$1 took $duration"
}
# in_root [--offline] NAME COMMAND: runs the shell command in the clone inside the root as phase
# NAME. --offline: in a network namespace of its own, where an X server started in the root
# cannot meet one of this machine's (their abstract sockets live in the network namespace);
# its loopback is up, for the servers tests run on 127.0.0.1 (the page's)
in_root() {
  offline=false
  [ "$1" != --offline ] || { offline=true; shift; }
  name=$1 command=$2
  shift 2
  if $offline; then set -- unshare --net sh -c 'ip link set lo up && exec "$@"' sh; fi
  begin "$name" "$command"
  run "$@" chroot "$root" /usr/bin/env -i $root_env sh -c "cd $clone && $command" || die "$name failed: $command"
  took "$name"
}

say "commit $commit of $top"
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] || say "uncommitted changes here are not tested"
say "root $root, from $archive"

# ----- the root ----------------------------------------------------------------------------
begin root "debootstrap --variant=minbase $suite"
run wget -q -T 30 -t 2 -O /dev/null "$archive/dists/$suite/Release" ||
  die "cannot reach the Debian archive $archive (no $suite Release file from it), so nothing was tested"
include=""
case "$archive" in https:*) include="--include=ca-certificates" ;; esac
run --log "$work/debootstrap.log" debootstrap --variant=minbase $include "$suite" "$root" "$archive" || {
  tail -n 20 "$work/debootstrap.log"
  die "debootstrap failed"
}
# the root's apt uses the archives this machine's apt uses
sources=$(debian_sources)
if [ -n "$sources" ]; then
  rm -f "$root/etc/apt/sources.list"
  cp $sources "$root/etc/apt/sources.list.d/"
fi
# packages install without starting services
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
git init -q "$root$clone"
git -C "$root$clone" fetch -q "$top" HEAD
git -C "$root$clone" checkout -q --detach FETCH_HEAD
[ "$(git -C "$root$clone" rev-parse HEAD)" = "$commit" ] || die "HEAD of $top moved while it was cloned"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
took root

# ----- the goals ---------------------------------------------------------------------------
for goal in "$@"; do
  case "$goal" in
    test)
      if command -v npm >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then
        begin "test npm" "the npm packages fetched here"
        run sh "$root$clone/scripts/setup/npm-packages.sh" "$work/npm" || die "fetching the npm packages failed"
        if [ -d "$work/npm/node_modules" ]; then
          mkdir -p "$root$clone/.cache/npm"
          cp -a "$work/npm/node_modules" "$root$clone/.cache/npm/"
        fi
        took "test npm"
      else
        say "no npm here: the root fetches the npm packages itself"
      fi
      in_root "test packages" "sh scripts/setup/bootstrap.sh --packages-only test"
      in_root --offline "test build" "make build build-sanitize"
      in_root --offline "tests" "sh scripts/setup/bootstrap.sh test"
      ;;
    run-check)
      # xvfb and xdotool drive the viewer; they are not what the run command needs
      in_root "run-check packages" "sh scripts/setup/bootstrap.sh --packages-only run && $apt_install xvfb xdotool"
      in_root --offline "run-check build" "make build"
      in_root --offline "run-check window" "sh scripts/ci/run-check.sh"
      ;;
  esac
done
say "every goal passed: $*"
