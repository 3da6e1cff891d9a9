#!/usr/bin/env bash
# check-install.sh prefix|package|menu-entry BUILD_DIR SOURCE_DIR
#   prefix      installs into a temporary prefix and plays the installed headless shell from
#               another folder, every resource found; a resource taken away is reported with the
#               folder that was searched
#   package     builds the Debian package and reads its file list and dependencies
#   menu-entry  validates the installed .desktop file and checks its icon is there
#   unbuilt     with a manual page not built, the install refuses, names it, and copies nothing
set -euo pipefail
what=$1 build=$2 src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
}

case "$what" in
prefix)
  prefix="$work/prefix"
  install_into "$prefix"
  for f in bin/kestrune bin/kestrune-headless share/kestrune/hd/splash.png share/kestrune/Localized_ja \
           share/kestrune/Localized_en share/man/man6/kestrune.6.gz share/man/man6/kestrune-headless.6.gz; do
    [ -e "$prefix/$f" ] || fail "$f not installed"
  done
  # Another folder, no environment pointing anywhere: the program finds its own resources.
  mkdir -p "$work/elsewhere"
  cd "$work/elsewhere"
  env -u KESTRUNE_RESOURCES "$prefix/bin/kestrune-headless" tower --tower 0 --frames 30 --shots 30 \
    --out "$work/shots" --strict-resources >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "installed run"; }
  grep -q "resources: $prefix/share/kestrune (beside the program)" "$work/run.log" ||
    { cat "$work/run.log"; fail "the installed run did not use the installed resources"; }
  shot="$work/shots/tower0_00030.png"
  [ -s "$shot" ] || fail "no screenshot"
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "screenshot is not a PNG"
  [ ! -e "$work/elsewhere/data" ] || fail "the run wrote into the current folder"
  # A picture the tower needs taken away: the strict run fails and names the folder it searched.
  rm "$prefix/share/kestrune/hd/Game/bg_left.png"
  set +e
  env -u KESTRUNE_RESOURCES "$prefix/bin/kestrune-headless" tower --tower 0 --frames 5 --out "$work/shots2" \
    --strict-resources >"$work/missing.log" 2>&1
  rc=$?
  set -e
  [ "$rc" -eq 3 ] || { cat "$work/missing.log"; fail "a missing resource gave exit status $rc, not 3"; }
  grep -q "missing resource(s), looked in $prefix/share/kestrune" "$work/missing.log" ||
    { cat "$work/missing.log"; fail "the missing resource's message does not name the folder"; }
  ;;
package)
  cd "$build"
  cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/pkg/kestrune_*.deb)
  dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
  for f in ./usr/bin/kestrune ./usr/bin/kestrune-headless ./usr/share/kestrune/hd/splash.png \
           ./usr/share/kestrune/Localized_ja ./usr/share/applications/kestrune.desktop \
           ./usr/share/icons/hicolor/48x48/apps/kestrune.png ./usr/share/icons/hicolor/256x256/apps/kestrune.png \
           ./usr/share/man/man6/kestrune.6.gz; do
    grep -qx -- "$f" "$work/files" || fail "$f not in the package"
  done
  # Every generated picture and sound is packaged; the English edition's pictures in their own folder.
  while read -r res; do
    case "$res" in
    hd-en/*) want="./usr/share/kestrune/$res" ;;
    *) want="./usr/share/kestrune/hd/$res" ;;
    esac
    grep -qx -- "$want" "$work/files" || fail "$res not in the package"
  done < <(grep -E '\.(png|mp3)$' "$src/resources/resource-list.txt")
  depends=$(dpkg-deb -f "$deb" Depends)
  for d in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-noto-cjk; do
    [[ ", $depends," == *", $d"[\ ,]* ]] || fail "the package does not depend on $d: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
  ;;
menu-entry)
  prefix="$work/prefix"
  install_into "$prefix"
  entry="$prefix/share/applications/kestrune.desktop"
  desktop-file-validate "$entry" || fail "desktop-file-validate"
  grep -qx 'Exec=kestrune' "$entry" || fail "the entry does not start kestrune"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -s "$png" ] || fail "no ${size}px icon"
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
  done
  ;;
unbuilt)
  page="$build/man/kestrune.6.gz"
  [ -e "$page" ] || fail "no manual page in the build to take away"
  mv "$page" "$work/kestrune.6.gz"
  trap 'mv "$work/kestrune.6.gz" "$page"; rm -rf "$work"' EXIT
  prefix="$work/prefix"
  if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    fail "the install went on without a manual page"
  fi
  grep -q "Not built yet, so nothing was installed" "$work/install.log" || { cat "$work/install.log"; fail "no reason given"; }
  grep -qF "$page" "$work/install.log" || { cat "$work/install.log"; fail "the missing page is not named"; }
  if [ -e "$prefix" ] && [ -n "$(find "$prefix" ! -type d)" ]; then
    find "$prefix" ! -type d | head >&2
    fail "files were copied before the install stopped"
  fi
  ;;
*)
  fail "unknown check $what"
  ;;
esac
echo "ok: $what"
