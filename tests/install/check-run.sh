#!/usr/bin/env bash
# check-run.sh SOURCE_DIR: ./run as a player starts it, over a build folder of stand-in programs
# and with stand-ins for cmake and dpkg-query that write down each call.
#   - a start with nothing changed since the last one checks no package, configures and builds
#     nothing, and starts the game with its arguments;
#   - a source newer than the last build makes the next start check and build again;
#   - --help and --version without a display are the game's own answers, with no headless banner.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

build=$work/build
mkdir -p "$build/platform/desktop" "$build/platform/headless" "$work/bin"
for prog in desktop/kestrune headless/kestrune-headless; do
  printf '#!/bin/sh\necho "%s $*"\n' "$(basename "$prog")" >"$build/platform/$prog"
  chmod +x "$build/platform/$prog"
done
calls=$work/calls
cat >"$work/bin/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >>"$calls"
case " \$* " in *" -B "*) touch "$build/build.ninja" ;; esac
STUB
cat >"$work/bin/dpkg-query" <<STUB
#!/bin/sh
echo "dpkg-query \$*" >>"$calls"
printf 'install ok installed'
STUB
chmod +x "$work/bin/cmake" "$work/bin/dpkg-query"

start() {  # runs ./run with a display, the stand-ins first on the PATH
  : >"$calls"
  PATH="$work/bin:$PATH" DISPLAY=:0 KESTRUNE_BUILD_DIR="$build" "$src/run" "$@" >"$work/out" 2>&1 ||
    { cat "$work/out"; fail "./run $*"; }
}

start --mute
grep -q "^dpkg-query" "$calls" || fail "the first start checked no package"
grep -q "^cmake -S" "$calls" || fail "the first start did not configure"
grep -q "^cmake --build" "$calls" || fail "the first start did not build"
grep -qx "kestrune --mute" "$work/out" || { cat "$work/out"; fail "the game did not start with its arguments"; }

start --mute --lang ja
[ ! -s "$calls" ] || { cat "$calls"; fail "a start with nothing changed checked or built again"; }
grep -qx "kestrune --mute --lang ja" "$work/out" || { cat "$work/out"; fail "the warm start did not start the game"; }

# The last build older than the sources: the next start checks and builds, but configures no
# build that has its build files.
for stamp in "$build"/.run-stamp.*; do touch -d '2000-01-01' "$stamp"; done
start
grep -q "^dpkg-query" "$calls" || fail "a changed tree checked no package"
grep -q "^cmake --build" "$calls" || fail "a changed tree was not built"
! grep -q "^cmake -S" "$calls" || fail "an existing build was configured again"

for flag in --help --version; do
  PATH="$work/bin:$PATH" KESTRUNE_BUILD_DIR="$build" env -u DISPLAY -u WAYLAND_DISPLAY "$src/run" "$flag" \
    >"$work/out" 2>&1 || fail "./run $flag"
  [ "$(head -1 "$work/out")" = "kestrune $flag" ] || { cat "$work/out"; fail "./run $flag without a display"; }
done
echo "ok: run"
