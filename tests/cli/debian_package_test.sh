#!/bin/sh
# Builds the Debian package with CPack and checks it: its name, its files, that lintian finds no
# error or warning in it and nothing about hardening, that hardening-check finds both programs
# built with Debian's hardening, that its description names what every command makes, that its
# changelog and copyright file agree with the package and with LICENSE, that it depends on the
# package of every library the programs link, that apt can resolve those dependencies here, and
# that, unpacked by dpkg into a scratch root, gaveron-mesh runs from there.
#
# dpkg installs into a scratch root of its own (--root), not into this machine's /usr: a test
# must not change a developer's system, and the package's libraries are found on the host
# because the scratch root has no dpkg database of them (hence --force-depends there; whether
# they can be satisfied is asked of the host's apt with a simulated install, which changes
# nothing). Usage: debian_package_test.sh BUILD_DIR
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$(dirname "$0")/harness.sh"

(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "cpack"; exit 1; }
deb=$(ls "$scratch"/out/gaveron_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { fail "no gaveron_*.deb made"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = gaveron ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
expected="./usr/bin/gaveron
./usr/bin/gaveron-mesh
./usr/share/applications/gaveron.desktop
./usr/share/doc/gaveron/changelog.Debian.gz
./usr/share/doc/gaveron/copyright
./usr/share/icons/hicolor/128x128/apps/gaveron.png
./usr/share/icons/hicolor/48x48/apps/gaveron.png
./usr/share/icons/hicolor/scalable/apps/gaveron.svg
./usr/share/man/man1/gaveron-mesh.1.gz
./usr/share/man/man1/gaveron.1.gz"
[ "$files" = "$expected" ] || fail "package files differ:
$files"

# Debian's own checks: no error and no warning, and none of its notes about hardening
# (hardening-no-bindnow, hardening-no-fortify-functions, ...), which are only information
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian"; }
grep ' hardening-' "$scratch/lintian.log" && fail "lintian finds the programs without Debian's hardening"

# the description says what each of gaveron-mesh's commands makes, a new command included
description=$(dpkg-deb -f "$deb" Description | tr '\n' ' ' | tr -s ' ')
commands=$("$build/gaveron-mesh/gaveron-mesh" 2>&1 | sed -n 's/.*(COMMAND \([^;]*\);.*/\1/p' | sed 's/,//g; s/ or / /')
[ -n "$commands" ] || fail "gaveron-mesh named no commands"
for command in $commands; do
  case $command in
    trace) made="OpenGL call stream" ;;
    obj) made="Wavefront OBJ" ;;
    stl) made="binary STL" ;;
    gltf) made="binary glTF 2.0" ;;
    ply) made="binary PLY" ;;
    3mf) made="3MF for slicers" ;;
    stats) made="figures about the tessellation" ;;
    render) made="picture as PNG" ;;
    list) continue ;; # the shapes' names, checked below
    *) fail "no words of the description are known for the command $command"; continue ;;
  esac
  case $description in *"$made"*) ;; *) fail "the description does not name $made ($command)" ;; esac
done
for shape in $("$build/gaveron-mesh/gaveron-mesh" list | cut -d' ' -f1); do
  case $description in *" $shape"[,.\ ]*) ;; *) fail "the description does not name the $shape" ;; esac
done

# unpack into a scratch root with dpkg itself
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; fail "dpkg -i into the scratch root"; }

# the changelog's latest entry is this package's version, signed by its maintainer
doc=$root/usr/share/doc/gaveron
gzip -dc "$doc/changelog.Debian.gz" >"$scratch/changelog" || fail "changelog.Debian.gz is not gzip"
for field in Version Maintainer; do
  [ "$(dpkg-parsechangelog -l "$scratch/changelog" -S $field)" = "$(dpkg-deb -f "$deb" $field)" ] ||
    fail "the changelog's latest entry has another $field than the package"
done
# the copyright file holds LICENSE's holder and text: the paragraph that begins "License: Expat",
# its continuation lines unindented (" ." an empty line)
holder=$(sed -n 's/^Copyright (c) //p' "$top/LICENSE")
grep -qx "Copyright: $holder" "$doc/copyright" || fail "the copyright file does not name $holder"
sed -n '/^Permission/,$p' "$top/LICENSE" >"$scratch/license-text"
awk -v RS= '/^License: Expat\n/' "$doc/copyright" | sed '1d; s/^ //; s/^\.$//' >"$scratch/copyright-text"
cmp -s "$scratch/license-text" "$scratch/copyright-text" || fail "the copyright file's Expat text is not LICENSE's"

"$root/usr/bin/gaveron-mesh" --help >"$scratch/help" 2>&1 || fail "gaveron-mesh --help from the package failed"
grep -q '^usage: gaveron-mesh' "$scratch/help" || fail "gaveron-mesh --help from the package printed no usage"
[ "$("$root/usr/bin/gaveron-mesh" stats torus --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["euler_characteristic"])')" = 0 ] ||
  fail "the packaged gaveron-mesh does not work"
"$root/usr/bin/gaveron-mesh" render sphere -o "$scratch/sphere.png" >"$scratch/render" 2>&1 ||
  { cat "$scratch/render"; fail "the packaged gaveron-mesh cannot render"; }

# Both programs as packaged carry every protection dpkg-buildflags gives a package built with all
# of its hardening (as the build takes it, cmake/DebianHardening.cmake). hardening-check
# (devscripts) also looks for some that Debian 12's dpkg-buildflags does not give, such as
# control-flow protection (-fcf-protection, its feature "branch" in later releases): each of
# those is left out only while dpkg-buildflags does not offer it.
offered=$(DEB_BUILD_MAINT_OPTIONS="hardening=+all ${DEB_BUILD_MAINT_OPTIONS:-}" dpkg-buildflags --query-features hardening |
  awk '/^Feature:/ { feature = $2 } /^Enabled: yes/ { print feature }')
[ -n "$offered" ] || fail "dpkg-buildflags offers no hardening feature"
not_asked=
for check in pie:--nopie stackprotector:--nostackprotector fortify:--nofortify relro:--norelro \
             bindnow:--nobindnow branch:--nocfprotection; do
  printf '%s\n' "$offered" | grep -qx "${check%%:*}" || not_asked="$not_asked ${check#*:}"
done
# shellcheck disable=SC2086 # one word an option
hardening-check $not_asked "$root/usr/bin/gaveron" "$root/usr/bin/gaveron-mesh" >"$scratch/hardening.log" 2>&1 ||
  { cat "$scratch/hardening.log"; fail "hardening-check finds a protection missing (not asked:$not_asked)"; }

# every library a program needs directly belongs to a package named in Depends
for program in bin/gaveron bin/gaveron-mesh; do
  checked=0
  for library in $(readelf -d "$root/usr/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$root/usr/$program" | awk -v lib="$library" '$1 == lib { print $3 }')
    [ -n "$path" ] || { fail "$program: $library not found"; continue; }
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
    case ", $depends," in
      *", $owner "* | *", $owner,"* | *"| $owner "* | *"| $owner,"*) ;;
      *) fail "$program links $library of $owner, which Depends does not name" ;;
    esac
    checked=$((checked + 1))
  done
  [ "$checked" -ge 3 ] || fail "$program: only $checked libraries found to check"
done
# the viewer's toolkit and GLU, the PNG library, and render's offscreen GL and GLU, which
# gaveron-mesh loads while it runs: no library it links names them, so Depends must
for library in libOSMesa.so.8 libGLU.so.1; do
  grep -q "$library" "$root/usr/bin/gaveron-mesh" || fail "gaveron-mesh does not load $library"
done
for package in libfltk1.3 libfltk-gl1.3 libglu1-mesa libosmesa6 libpng16-16 libzip4 libstdc++6 libc6; do
  case " $depends," in *" $package "* | *" $package,"*) ;; *) fail "Depends lacks $package" ;; esac
done

# apt would install it here: every dependency resolves (simulated, nothing changes)
apt-get -s -q install "$deb" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt cannot resolve the dependencies"; }
grep -q '^Inst gaveron ' "$scratch/apt.log" || { cat "$scratch/apt.log"; fail "apt would not install gaveron"; }

dpkg --root="$root" --force-not-root --log=/dev/null -r gaveron >/dev/null 2>&1 || fail "dpkg -r from the scratch root"
[ ! -e "$root/usr/bin/gaveron-mesh" ] || fail "removal left the programs behind"

finish
