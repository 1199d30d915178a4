#!/bin/sh
# gaveron without a display it can open: one line naming the program and the display, status 1,
# nothing on standard output. Usage: viewer_without_display_test.sh GAVERON
gaveron=$1
. "$(dirname "$0")/harness.sh"

# No X server listens on display 65531: its socket would be /tmp/.X11-unix/X65531.
nowhere=:65531
[ ! -e /tmp/.X11-unix/X65531 ] || { echo "skipped: something listens on $nowhere"; exit 77; }

# expect LINE COMMAND...: the command ends with status 1 and says exactly LINE
expect() {
  line=$1
  shift
  "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "$*: status $status, expected 1"
  [ "$(cat "$scratch/err")" = "$line" ] || fail "$*: said '$(cat "$scratch/err")', expected '$line'"
  [ ! -s "$scratch/out" ] || fail "$*: wrote to standard output"
}

expect "gaveron: cannot open display '$nowhere'" env DISPLAY="$nowhere" "$gaveron"
expect "gaveron: no DISPLAY set" env -u DISPLAY "$gaveron"
expect "gaveron: no DISPLAY set" env DISPLAY= "$gaveron"
finish
