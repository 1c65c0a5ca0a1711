#!/usr/bin/env bash
# What `make install` gives, installed into a temporary DESTDIR: the game in
# bin/, its data in share/brassmoth/, a desktop entry and an AppStream
# metainfo file that their validators pass, the icon at every size and the
# screenshots. The installed game, started from another folder with nothing
# pointing it at its data, finds that data: --help names the installed folder,
# it runs headless without a word about missing data and ends cleanly on
# SIGTERM, and on a virtual display its first frame (taken with F12) is the
# first splash, the same picture the headless runner shows.
# Usage: install_tree.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
fail=0
problem() { echo "FAIL: $*"; fail=1; }
for cmd in desktop-file-validate appstreamcli identify compare; do
    command -v "$cmd" > /dev/null || { echo "install: $cmd is missing (make test-deps)"; exit 1; }
done

work=$(mktemp -d)
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
dest="$work/dest"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^BRASSMOTH_APP_ID:STRING=//p' "$build/CMakeCache.txt")
[ -n "$prefix" ] && [ -n "$app_id" ] || { echo "install: $build is not a configured build"; exit 1; }
DESTDIR="$dest" cmake --install "$build" > "$work/install.log" 2>&1 || { cat "$work/install.log"; echo "install: cmake --install failed"; exit 1; }
root="$dest$prefix"
echo "install: $prefix in $dest"

# The tree.
[ -x "$root/bin/brassmoth" ] || problem "no bin/brassmoth"
for file in art/title.bmp art/splash1.bmp girls_bitmaps.txt brassmoth.wav; do
    [ -f "$root/share/brassmoth/$file" ] || problem "no share/brassmoth/$file"
done
cmp -s "$build/data/art/title.bmp" "$root/share/brassmoth/art/title.bmp" 2>/dev/null ||
    [ ! -f "$build/data/art/title.bmp" ] || problem "share/brassmoth/art/title.bmp differs from the build's data"
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
cmp -s "$source/LICENSE" "$root/share/doc/brassmoth/LICENSE" || problem "no share/doc/brassmoth/LICENSE, or not the source tree's"
desktop="$root/share/applications/$app_id.desktop"
metainfo="$root/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$icon" ]; then problem "no icon of $size pixels"; continue; fi
    got=$(identify -format '%wx%h %[channels]' "$icon")
    [ "$got" = "${size}x${size} srgba" ] || problem "icon of $size pixels is $got"
done
for shot in title versus adventure; do
    file="$root/share/doc/brassmoth/screenshots/$shot.png"
    [ -f "$file" ] && [ "$(identify -format '%wx%h' "$file")" = 1024x768 ] || problem "no 1024x768 screenshot $shot.png"
    grep -q "/$shot.png</image>" "$metainfo" || problem "the metainfo does not show $shot.png"
done

# What the desktop reads of it.
desktop-file-validate "$desktop" || problem "desktop-file-validate refused $desktop"
grep -qx "Icon=$app_id" "$desktop" || problem "the desktop entry does not name the icon $app_id"
grep -qx "Exec=brassmoth" "$desktop" || problem "the desktop entry does not start brassmoth"
appstreamcli validate --no-net "$metainfo" || problem "appstreamcli refused $metainfo"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || problem "no content rating"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || problem "the metainfo does not give the licence"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || problem "the metainfo does not launch the desktop entry"

# The installed game from another folder, with nothing naming its data.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere" || exit 1
run() { env -u BRASSMOTH_DATA -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR HOME="$work/home" "$@"; }
data_line=$(run "$root/bin/brassmoth" --help | sed -n 's/^  data folder *//p')
[ "$data_line" = "$root/share/brassmoth" ] || problem "the installed game reads its data from '$data_line', not $root/share/brassmoth"
run "$root/bin/brassmoth" --version > "$work/version.txt"
[ "$(head -n 1 "$work/version.txt")" = "brassmoth $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    problem "--version does not give the project's version"
grep -q '^License GPLv3+: GNU GPL version 3 or later' "$work/version.txt" || problem "--version does not give the licence"

env -u BRASSMOTH_DATA -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$root/bin/brassmoth" > "$work/out.txt" 2> "$work/err.txt" &
game_pid=$!
sleep 3
if kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid"
    wait "$game_pid"
    status=$?
    [ "$status" -eq 0 ] || problem "the installed game ended with $status on SIGTERM"
else
    wait "$game_pid"
    problem "the installed game stopped by itself (exit $?)"
fi
game_pid=""
! grep -q 'no game data' "$work/err.txt" || problem "the installed game did not find its data"
[ ! -s "$work/err.txt" ] || { echo "the installed game said:"; cat "$work/err.txt"; }

if command -v xvfb-run > /dev/null && command -v xdotool > /dev/null; then
    printf 'frames 2\nshot splash1.png\n' > "$work/first.bms"
    (cd "$work" && "$build/brassmoth-headless" --data "$root/share/brassmoth" first.bms > /dev/null) || problem "the headless runner failed on the installed data"
    cat > "$work/inside.sh" <<'INSIDE'
root=$1; work=$2
cd "$work/elsewhere" || exit 1
env -u BRASSMOTH_DATA -u XDG_CONFIG_HOME HOME="$work/home" XDG_PICTURES_DIR="$work/pictures" SDL_AUDIODRIVER=dummy \
    "$root/bin/brassmoth" > "$work/x.out" 2> "$work/x.err" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Brassmoth Engine$' | head -n 1) || true
[ -n "$win" ] || { echo "FAIL: the installed game's window did not appear"; kill $pid; exit 1; }
sleep 1.5
xdotool key --window "$win" F12
for _ in $(seq 1 50); do grep -q 'screenshot saved' "$work/x.err" && break; sleep 0.1; done
xdotool key --window "$win" Escape
wait $pid
INSIDE
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$root" "$work" || problem "the installed game did not run on a virtual display"
    shot=$(ls "$work/pictures/brassmoth/"*.png 2>/dev/null | head -n 1)
    if [ -z "$shot" ]; then
        problem "the installed game took no screenshot"; cat "$work/x.err"
    elif [ "$(compare -metric AE "$shot" "$work/splash1.png" null: 2>&1)" != 0 ]; then
        problem "the installed game's first frame is not the first splash"
    fi
fi

[ "$fail" -eq 0 ] && echo "install: passed"
exit $fail
