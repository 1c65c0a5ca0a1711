#!/usr/bin/env bash
# What `make install` gives, installed into a temporary DESTDIR: the game in
# bin/, its data in share/brassmoth/ (or wherever the build was configured to
# put them: CMAKE_INSTALL_BINDIR, BRASSMOTH_INSTALL_DATA_DIR), the manual page
# that man reads without a warning, the licence, a desktop entry and an
# AppStream metainfo file that their validators pass, the icon at every size
# and the screenshots. The installed game, started from another folder with
# nothing pointing it at its data, finds that data: --help names the installed
# folder, it runs headless without a word about missing data and ends cleanly
# on SIGTERM, and on a virtual display its first frame (taken with F12) is the
# first splash, the same picture the headless runner shows.
# Usage: install_tree.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
fail=0
problem() { echo "FAIL: $*"; fail=1; }
for cmd in desktop-file-validate appstreamcli identify compare man; do
    command -v "$cmd" > /dev/null || { echo "install: $cmd is missing (make test-deps)"; exit 1; }
done

work=$(mktemp -d)
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
dest="$work/dest"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
prefix=$(cached CMAKE_INSTALL_PREFIX)
app_id=$(cached BRASSMOTH_APP_ID)
source=$(cached CMAKE_HOME_DIRECTORY)
[ -n "$prefix" ] && [ -n "$app_id" ] || { echo "install: $build is not a configured build"; exit 1; }
# folder VARIABLE DEFAULT: a folder as the build names it (CMake leaves some
# empty for their default), under the prefix unless absolute.
folder() {
    local dir
    dir=$(cached "$1")
    [ -n "$dir" ] || dir=$2
    case "$dir" in /*) echo "$dir" ;; *) echo "$prefix/$dir" ;; esac
}
bin_dir=$(folder CMAKE_INSTALL_BINDIR bin)
data_dir=$(folder BRASSMOTH_INSTALL_DATA_DIR share/brassmoth)
man_dir=$(folder CMAKE_INSTALL_MANDIR share/man)
doc_dir=$(folder CMAKE_INSTALL_DOCDIR share/doc/brassmoth)
DESTDIR="$dest" cmake --install "$build" > "$work/install.log" 2>&1 || { cat "$work/install.log"; echo "install: cmake --install failed"; exit 1; }
root="$dest$prefix"
game="$dest$bin_dir/brassmoth"
data="$dest$data_dir"
echo "install: $prefix in $dest, the game in $bin_dir, its data in $data_dir"

# The tree.
[ -x "$game" ] || problem "no $bin_dir/brassmoth"
for file in art/title.bmp art/splash1.bmp girls_bitmaps.txt brassmoth.wav; do
    [ -f "$data/$file" ] || problem "no $data_dir/$file"
done
cmp -s "$build/data/art/title.bmp" "$data/art/title.bmp" 2>/dev/null ||
    [ ! -f "$build/data/art/title.bmp" ] || problem "$data_dir/art/title.bmp differs from the build's data"
cmp -s "$source/LICENSE" "$dest$doc_dir/LICENSE" || problem "no $doc_dir/LICENSE, or not the source tree's"

# The manual page, as man shows it: no warning from the formatter, and the
# installed data folder named.
page="$dest$man_dir/man6/brassmoth.6"
if [ ! -f "$page" ]; then
    problem "no $man_dir/man6/brassmoth.6"
else
    MANWIDTH=80 man --warnings -E UTF-8 -l "$page" > "$work/man.txt" 2> "$work/man.err"
    [ ! -s "$work/man.err" ] || { problem "man warns about the manual page:"; cat "$work/man.err"; }
    for section in NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT; do
        grep -q "^$section" "$work/man.txt" || problem "the manual page has no $section section"
    done
    grep -qF "$data_dir" "$work/man.txt" || problem "the manual page does not name the data folder $data_dir"
fi
desktop="$root/share/applications/$app_id.desktop"
metainfo="$root/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$icon" ]; then problem "no icon of $size pixels"; continue; fi
    got=$(identify -format '%wx%h %[channels]' "$icon")
    [ "$got" = "${size}x${size} srgba" ] || problem "icon of $size pixels is $got"
done
# The screenshots are in the doc folder; the metainfo shows them only from
# where they are published, when the build was told.
shot_url=$(cached BRASSMOTH_SCREENSHOT_URL)
for shot in title versus adventure; do
    file="$dest$doc_dir/screenshots/$shot.png"
    [ -f "$file" ] && [ "$(identify -format '%wx%h' "$file")" = 1024x768 ] || problem "no 1024x768 screenshot $shot.png"
    if [ -n "$shot_url" ]; then
        grep -qF ">$shot_url/$shot.png</image>" "$metainfo" || problem "the metainfo does not show $shot.png"
    fi
done
[ -n "$shot_url" ] || ! grep -q '<screenshot' "$metainfo" || problem "the metainfo names screenshots that were never published"
[ -n "$(cached BRASSMOTH_HOMEPAGE_URL)" ] || ! grep -q '<url ' "$metainfo" || problem "the metainfo names a home page it was not given"

# What the desktop reads of it.
desktop-file-validate "$desktop" || problem "desktop-file-validate refused $desktop"
grep -qx "Icon=$app_id" "$desktop" || problem "the desktop entry does not name the icon $app_id"
grep -qx "Exec=brassmoth" "$desktop" || problem "the desktop entry does not start brassmoth"
# Not a single warning or hint, pedantic ones included; the one exception is
# AppStream 1.0's <developer>, which the older appstreamcli of Debian 12 does
# not know yet (it keeps <developer_name> for it).
appstreamcli validate --pedantic --no-net "$metainfo" > "$work/appstream.txt" 2>&1 || problem "appstreamcli refused $metainfo"
if grep '^[EWIP]: ' "$work/appstream.txt" | grep -qv '^I: [^ ]*:[0-9]*: unknown-tag developer$'; then
    problem "appstreamcli has something to say about $metainfo:"; cat "$work/appstream.txt"
fi
grep -q "<release version=\"$(cached CMAKE_PROJECT_VERSION)\" date=\"[0-9-]*\">" "$metainfo" || problem "the metainfo has no release of this version"
grep -q '<developer id=' "$metainfo" || problem "the metainfo names no developer"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || problem "no content rating"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || problem "the metainfo does not give the licence"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || problem "the metainfo does not launch the desktop entry"

# The installed game from another folder, with nothing naming its data.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere" || exit 1
run() { env -u BRASSMOTH_DATA -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR HOME="$work/home" "$@"; }
data_line=$(run "$game" --help | sed -n 's/^  data folder *//p')
[ "$data_line" = "$data" ] || problem "the installed game reads its data from '$data_line', not $data"
run "$game" --version > "$work/version.txt"
[ "$(head -n 1 "$work/version.txt")" = "brassmoth $(cached CMAKE_PROJECT_VERSION)" ] ||
    problem "--version does not give the project's version"
grep -q '^License GPLv3+: GNU GPL version 3 or later' "$work/version.txt" || problem "--version does not give the licence"

env -u BRASSMOTH_DATA -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" > "$work/out.txt" 2> "$work/err.txt" &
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
    (cd "$work" && "$build/brassmoth-headless" --data "$data" first.bms > /dev/null) || problem "the headless runner failed on the installed data"
    cat > "$work/inside.sh" <<'INSIDE'
game=$1; work=$2
cd "$work/elsewhere" || exit 1
env -u BRASSMOTH_DATA -u XDG_CONFIG_HOME HOME="$work/home" XDG_PICTURES_DIR="$work/pictures" SDL_AUDIODRIVER=dummy \
    "$game" > "$work/x.out" 2> "$work/x.err" &
pid=$!
# The waits poll for what they wait for, with limits far past a loaded
# machine's (a sanitizer build starts slowly), and each key goes to the window
# as it is found at that moment: a window that was there a moment ago may have
# been replaced as the game set its display up.
window() { xdotool search --onlyvisible --name '^Brassmoth Engine$' 2>/dev/null | head -n 1; }
win=""
for _ in $(seq 1 600); do win=$(window); [ -n "$win" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
[ -n "$win" ] || { echo "FAIL: the installed game's window did not appear"; kill $pid; exit 1; }
# The first splash is up once the game has drawn a few frames.
sleep 1.5
for _ in $(seq 1 30); do
    grep -q 'screenshot saved' "$work/x.err" && break
    xdotool key --window "$(window)" F12 2>/dev/null || true
    for _ in $(seq 1 20); do grep -q 'screenshot saved' "$work/x.err" && break; sleep 0.1; done
done
for _ in $(seq 1 30); do
    kill -0 $pid 2>/dev/null || break
    xdotool key --window "$(window)" Escape 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
done
if kill -0 $pid 2>/dev/null; then
    echo "FAIL: the installed game did not end on Escape"; kill $pid; wait $pid; exit 1
fi
wait $pid
INSIDE
    # Each virtual display starts its search for a free number at a place of
    # its own: make test starts several at the same moment, and two that
    # looked for the same free number would both take it.
    xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$game" "$work" || problem "the installed game did not run on a virtual display"
    shot=$(ls "$work/pictures/brassmoth/"*.png 2>/dev/null | head -n 1)
    if [ -z "$shot" ]; then
        problem "the installed game took no screenshot"; cat "$work/x.err"
    elif [ "$(compare -metric AE "$shot" "$work/splash1.png" null: 2>&1)" != 0 ]; then
        problem "the installed game's first frame is not the first splash"
    fi
fi

[ "$fail" -eq 0 ] && echo "install: passed"
exit $fail
