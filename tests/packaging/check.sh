#!/usr/bin/env bash
# The packaging checks CTest runs (cmake/InstallTests.cmake), each on a fresh install of the build
# into a temporary prefix, checked with the tools distributions use:
#
#   check.sh run|desktop|metainfo|manual|deb BUILD_DIR SOURCE_DIR APP_ID PICTURE_CHECK
#
#   run       the installed game starts headless from another folder without INKFROG_ASSETS and
#             draws its menu, also after the install is moved; missing or wrong data is one
#             clear error with exit status 1
#   desktop   desktop-file-validate passes, the entry names the installed program, icon and
#             window class; the icon is a real SVG and every PNG size is a real picture
#   metainfo  appstreamcli validate --no-net passes and the metainfo names the installed entry
#             and the program's version
#   manual    man renders the page without warnings and it names every option and command of
#             the README and of --help
#   deb       cpack builds the .deb, with the expected files and run-time dependencies
set -euo pipefail
mode="$1" build="$2" source="$3" id="$4" picture_check="$5"

work="$(mktemp -d "${TMPDIR:-/tmp}/inkfrog-packaging-$mode.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

install_into() {
  cmake --install "$build" --prefix "$1" > "$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; }
}

icon_sizes="48 64 128 256"

case "$mode" in
run)
  install_into "$work/prefix"
  mkdir -p "$work/elsewhere"
  cd "$work/elsewhere"
  play() { # prefix screenshot [options...]: runs the installed game for the menu's frames
    local prefix="$1" shot="$2"; shift 2
    env -u INKFROG_ASSETS -u INKFROG_DATA_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      "$prefix/bin/inkfrog" --headless --frames 480 --data-dir "$work/data" --screenshot "$shot" "$@"
  }
  play "$work/prefix" "$work/menu.png" 2> "$work/run.log" || { cat "$work/run.log" >&2; fail "the installed game did not run"; }
  "$picture_check" "$work/menu.png" 540 960 200 || fail "the installed game's menu"
  [ -e "$work/elsewhere/assets" ] && fail "the game wrote into the working folder"

  # Moved to another prefix, the install still finds its data and its database.
  mv "$work/prefix" "$work/moved"
  rm -rf "$work/data"
  play "$work/moved" "$work/moved.png" 2> "$work/moved.log" || { cat "$work/moved.log" >&2; fail "the moved install did not run"; }
  "$picture_check" "$work/moved.png" 540 960 200 || fail "the moved install's menu"

  # Without its data: one clear error naming where it looked, exit status 1.
  mv "$work/moved/share/inkfrog" "$work/hidden-data"
  set +e
  play "$work/moved" "$work/none.png" > "$work/none.out" 2>&1; status=$?
  set -e
  [ "$status" -eq 1 ] || fail "no data folder: exit status $status, not 1"
  grep -q "$work/moved/share/inkfrog" "$work/none.out" || { cat "$work/none.out" >&2; fail "the error does not name the installed data folder"; }

  # --assets naming a folder that is not game data is refused, even with the data back in place.
  mv "$work/hidden-data" "$work/moved/share/inkfrog"
  set +e
  play "$work/moved" "$work/wrong.png" --assets "$work/elsewhere" > "$work/wrong.out" 2>&1; status=$?
  set -e
  [ "$status" -eq 1 ] || fail "--assets on a folder without levels: exit status $status, not 1"
  grep -q "not a game data folder" "$work/wrong.out" || { cat "$work/wrong.out" >&2; fail "no clear error for --assets"; }
  ;;

desktop)
  install_into "$work/prefix"
  entry="$work/prefix/share/applications/$id.desktop"
  [ -f "$entry" ] || fail "no desktop entry $entry"
  desktop-file-validate "$entry" > "$work/validate.log" 2>&1 || { cat "$work/validate.log" >&2; fail "desktop-file-validate"; }
  [ -s "$work/validate.log" ] && { cat "$work/validate.log" >&2; fail "desktop-file-validate has remarks"; }
  key() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), not $id"
  [ "$(key StartupWMClass)" = "$id" ] || fail "StartupWMClass=$(key StartupWMClass), not $id"
  [ -x "$work/prefix/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec=$(key Exec) is not the installed program"

  svg="$work/prefix/share/icons/hicolor/scalable/apps/$id.svg"
  [ -f "$svg" ] || fail "no scalable icon"
  rsvg-convert --width 64 --height 64 --output "$work/svg.png" "$svg" 2> "$work/svg.log" || { cat "$work/svg.log" >&2; fail "the SVG icon cannot be drawn"; }
  "$picture_check" "$work/svg.png" 64 64 16 || fail "the SVG icon draws nothing"
  for size in $icon_sizes; do
    "$picture_check" "$work/prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" "$size" "$size" 16 || fail "the ${size} px icon"
  done
  ;;

metainfo)
  install_into "$work/prefix"
  metainfo="$work/prefix/share/metainfo/$id.metainfo.xml"
  [ -f "$metainfo" ] || fail "no metainfo $metainfo"
  appstreamcli validate --no-net "$metainfo" > "$work/validate.log" 2>&1 || { cat "$work/validate.log" >&2; fail "appstreamcli validate"; }
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
  [ -f "$work/prefix/share/applications/$id.desktop" ] || fail "the launchable entry is not installed"
  version="$("$work/prefix/bin/inkfrog" --version | cut -d' ' -f2)"
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$metainfo" || fail "no release $version with a date"
  for category in Game LogicGame; do grep -q "<category>$category</category>" "$metainfo" || fail "no category $category"; done
  ;;

manual)
  install_into "$work/prefix"
  page="$work/prefix/share/man/man6/inkfrog.6"
  [ -f "$page" ] || fail "no manual page $page"
  LC_ALL=C MANWIDTH=80 man --warnings -l "$page" > "$work/page.txt" 2> "$work/man.log" || { cat "$work/man.log" >&2; fail "man cannot render the page"; }
  [ -s "$work/man.log" ] && { cat "$work/man.log" >&2; fail "man warns about the page"; }
  # Every option and command the README and the program's own usage name.
  words="$( (sed -n '/^## Command line/,/^## /p' "$source/README.md"; "$work/prefix/bin/inkfrog" --help) \
    | grep -o -- '--[a-z][a-z-]*\|inkfrog [a-z]\+' | sed 's/^inkfrog //' | sort -u)"
  [ -n "$words" ] || fail "no options found in the README"
  missing=""
  for word in $words; do
    # Rendered in the C locale, the page's dashes are plain ASCII.
    grep -q -- "$word" "$work/page.txt" || missing="$missing $word"
  done
  [ -z "$missing" ] || fail "the manual page does not mention:$missing"
  ;;

deb)
  # The build is reused: cpack installs it into its own staging folder.
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
  deb="$(ls "$work"/out/inkfrog_*.deb)"
  dpkg-deb --contents "$deb" | awk '{print $6}' > "$work/contents.txt"
  for file in ./usr/bin/inkfrog ./usr/share/inkfrog/Data/database.db ./usr/share/inkfrog/Levels/Main/count \
      ./usr/share/inkfrog/Scenes/ ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
      ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/man/man6/inkfrog.6; do
    grep -qxF -- "$file" "$work/contents.txt" || fail "the package lacks $file"
  done
  for size in $icon_sizes; do
    grep -qxF -- "./usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "$work/contents.txt" || fail "the package lacks the ${size} px icon"
  done
  grep -q "database.sql" "$work/contents.txt" && fail "the package ships the database's SQL source"
  depends="$(dpkg-deb --field "$deb" Depends)"
  for package in libsdl2-2.0-0 libbox2d libsqlite3 fonts-comfortaa libsdl2-mixer libfontconfig1; do
    grep -q "$package" <<< "$depends" || fail "Depends lacks $package: $depends"
  done
  ;;

*)
  fail "unknown check $mode"
  ;;
esac
echo "$mode: ok"
