#!/usr/bin/env bash
# The real game on a virtual desktop (Xvfb with a window manager), driven with
# xdotool as a player would, started from a folder that is not its data folder:
#  1. --windowed opens a window of the largest whole multiple of 1024x768 that
#     fits the desktop (2048x1536 on 2200x1700).
#  2. F12 saves the shown frame under $XDG_PICTURES_DIR/brassmoth and says
#     where; it is the same picture the headless runner shows.
#  3. The credits page's hover areas hit under the pointer in the doubled
#     window, and after F11 in the letterboxed full screen, where the picture
#     has black bars; Alt+Enter goes back to the window.
#  4. A settings file that starts the game in a window and binds Enter to Tab:
#     Return no longer leaves the first splash, Tab does; its bad line is told
#     once with its number. --fullscreen wins over the file's window.
#  5. filter = nearest with whole_multiples = yes: the frame at exactly twice
#     its size, in a black border.
# Usage: desktop_comforts.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
game="$build/brassmoth"
runner="$build/brassmoth-headless"
data="$build/data"
for tool in "$game" "$runner"; do [ -x "$tool" ] || { echo "comforts: $tool is missing"; exit 1; }; done
for cmd in xvfb-run xdotool xwininfo openbox convert compare; do
    command -v "$cmd" > /dev/null || { echo "comforts: $cmd is missing (make test-deps)"; exit 1; }
done

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# What the headless runner shows on the same steps, to compare the real
# game's screenshots with.
mkdir -p "$work/ref"
cat > "$work/ref/ref.bms" <<'SCRIPT'
frames 2
shot splash1.png
tap Return
wait 800
shot splash2.png
tap Return
until menu_item == 0
wait 400
tap Down
wait 300
tap Down
wait 300
tap Down
wait 400
tap Return
until screen == 5 within 2000
wait 300
tap Down
wait 300
tap Return
until options_state == 4 within 1000
wait 300
tap Return
expect credits_y == 100
wait 300
mouse 0 0
frames 2
expect credits_hover_groups == -
shot credits_none.png
mouse 400 700
frames 2
expect credits_hover_groups == A
shot credits_a.png
SCRIPT
(cd "$work/ref" && "$runner" --data "$data" ref.bms > ref.log) || { echo "comforts: the reference script failed"; cat "$work/ref/ref.log"; exit 1; }

cat > "$work/inside.sh" <<'INSIDE'
set -u
game=$1; data=$2; work=$3
fail=0
problem() { echo "FAIL: $*"; fail=1; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
export SDL_AUDIODRIVER=dummy
unset BRASSMOTH_DATA
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"
openbox --sm-disable > "$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 1 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Each run is recorded, and the waits read the recording: which keys the game
# has taken, and how much of its own time has gone by since. A loaded machine
# stretches the real time a step takes, never these; each wait's limit is
# there only to end a run that is stuck.
pid=""
win=""
rec=""
runs=0
# Starts the game with the given options and waits for its window.
start() {
    : > "$work/game.log"
    runs=$((runs + 1))
    rec="$work/run$runs.bms"
    "$game" "$@" --record "$rec" > "$work/game.out" 2> "$work/game.log" &
    pid=$!
    win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Brassmoth Engine$' | head -n 1) || true
    if [ -z "$win" ]; then echo "FAIL: the game window did not appear"; cat "$work/game.log"; kill $pid; exit 1; fi
    # Keys go to the window with the focus: until the window manager has
    # handed it over; then the game's first half second.
    for _ in $(seq 1 600); do
        xdotool windowactivate --sync "$win" 2>/dev/null || true
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
        sleep 0.05
    done
    until_game_ms 0 500
}
lines() { wc -l < "$rec" 2>/dev/null || echo 0; }
# until_game_ms LINE MS: until the game's clock has run MS ms past line LINE
# of the recording (its passes since).
until_game_ms() {
    local ms
    for _ in $(seq 1 2400); do
        ms=$(awk -v from="$1" 'NR > from && $1 == "pass" { ms += $2 } END { print ms + 0 }' "$rec" 2>/dev/null)
        [ "${ms:-0}" -ge "$2" ] && return 0
        sleep 0.05
    done
    echo "FAIL: the game's clock stopped"; kill $pid; exit 1
}
geometry() { xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
# until_geometry WxH: until the window has that size (for at most a minute),
# then until the game has run a few passes at it.
until_geometry() {
    local at
    for _ in $(seq 1 1200); do
        if [ "$(geometry)" = "$1" ]; then at=$(lines); until_game_ms "$at" 200; return 0; fi
        sleep 0.05
    done
    return 1
}
# key NAME RECORDED [MS]: NAME pressed and let go (xdotool's name; RECORDED is
# the game's key it is, as the recording names it), until the game has taken
# it and then MS more milliseconds of its clock (default 500) for what the
# screen does after it (a load, a screen's delay before the next key).
key() {
    local before at=""
    before=$(lines)
    xdotool key "$1"
    for _ in $(seq 1 1200); do
        at=$(awk -v from="$before" -v want="release $2" 'NR > from && $0 == want { print NR; exit }' "$rec")
        [ -n "$at" ] && break
        sleep 0.05
    done
    [ -n "$at" ] || { echo "FAIL: the game did not take $1"; kill $pid; exit 1; }
    until_game_ms "$at" "${3:-500}"
}
# A key the game has no use for, or one the window takes (F11, Alt+Enter):
# pressed, then MS ms of the game's clock after it.
other_key() {
    local before
    before=$(lines)
    xdotool key "$1"
    until_game_ms "$before" "$2"
}
# The pointer moved (xdotool mousemove's arguments), then a few passes.
pointer() {
    local before
    before=$(lines)
    xdotool mousemove "$@"
    until_game_ms "$before" 300
}
# F12, then the path of the new screenshot that the game names on stderr.
shoot() {
    local before after path
    before=$(grep -c 'screenshot saved to ' "$work/game.log" || true)
    xdotool key F12
    for _ in $(seq 1 600); do
        after=$(grep -c 'screenshot saved to ' "$work/game.log" || true)
        [ "$after" -gt "$before" ] && break
        sleep 0.1
    done
    path=$(grep 'screenshot saved to ' "$work/game.log" | tail -n 1 | sed 's/^brassmoth: screenshot saved to //')
    [ "$after" -gt "$before" ] && [ -f "$path" ] && echo "$path"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
quit() {
    xdotool key Escape
    for _ in $(seq 1 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then problem "Escape did not end the game"; kill $pid; fi
    wait $pid; local status=$?
    [ $status -eq 0 ] || problem "the game exited with $status"
}

# 1. --windowed: a window of twice the game's size on this desktop.
start --data "$data" --windowed
until_geometry 2048x1536
[ "$(geometry)" = 2048x1536 ] || problem "--windowed: expected a 2048x1536 window, got $(geometry)"

# 2. F12 on the first splash.
shot=$(shoot) || shot=""
if [ -z "$shot" ]; then
    problem "F12 wrote no screenshot"; cat "$work/game.log"
else
    case "$shot" in "$work/pictures/brassmoth/brassmoth-"*.png) ;; *) problem "screenshot in the wrong place: $shot" ;; esac
    [ "$(identify -format '%wx%h' "$shot")" = 1024x768 ] || problem "the screenshot is not 1024x768"
    same "$shot" "$work/ref/splash1.png" || problem "the screenshot is not the first splash"
    # A second shot in the same second gets a name of its own.
    shot2=$(shoot) || shot2=""
    [ -n "$shot2" ] && [ "$shot2" != "$shot" ] || problem "a second screenshot did not get its own name"
fi

# 3. To the credits page, its list at its end. Keys are read once a pass, so
#    each waits for the loads before it (several presses within one long pass
#    would count once).
key Return Return 1000
key Return Return 2000
key Down Down; key Down Down; key Down Down
key Return Return 2000
key Down Down
key Return Return 2000
key Return Return 1000
pointer --window "$win" 0 0
none=$(shoot) || none=""
same "$none" "$work/ref/credits_none.png" || problem "the credits page with the pointer away differs from the headless one"
# Game pixel (400, 700) is window pixel (800, 1400) at twice the size.
pointer --window "$win" 801 1401
hover=$(shoot) || hover=""
same "$hover" "$work/ref/credits_a.png" || problem "in the window, the pointer on group A did not light it"

xdotool key F11; until_geometry 2200x1700
[ "$(geometry)" = 2200x1700 ] || problem "F11: expected a full-screen 2200x1700 window, got $(geometry)"
import -window root "$work/full.png"
# 2200x1700 shows the picture at 2200x1650 with 25-pixel bars above and below.
bar=$(convert "$work/full.png" -crop 2200x24+0+0 -format '%[fx:maxima]' info:)
picture=$(convert "$work/full.png" -crop 2200x1600+0+50 -format '%[fx:maxima]' info:)
awk -v b="$bar" -v p="$picture" 'BEGIN { exit !(b == 0 && p > 0.05) }' || problem "full screen: no black bar above the picture ($bar, $picture)"
pointer 0 0
pointer 860 1530
hover=$(shoot) || hover=""
same "$hover" "$work/ref/credits_a.png" || problem "in full screen, the pointer on group A did not light it"

xdotool key alt+Return; until_geometry 2048x1536
[ "$(geometry)" = 2048x1536 ] || problem "Alt+Enter: expected the 2048x1536 window again, got $(geometry)"
# Alt+Enter is no Enter for the game: the credits page is still there.
pointer --window "$win" 0 0
none=$(shoot) || none=""
same "$none" "$work/ref/credits_none.png" || problem "Alt+Enter also pressed Enter in the game"
quit

# 4. A settings file: a window, Enter on Tab, and one bad line.
mkdir -p "$XDG_CONFIG_HOME/brassmoth"
printf '[display]\nwindow = yes\nfilter = blurry\n[keys]\nenter = Tab\n' > "$XDG_CONFIG_HOME/brassmoth/brassmoth.ini"
start --data "$data"
until_geometry 2048x1536
[ "$(geometry)" = 2048x1536 ] || problem "window = yes: expected a 2048x1536 window, got $(geometry)"
[ "$(grep -c 'brassmoth.ini:3: filter is linear or nearest, not "blurry"; the line is ignored' "$work/game.log")" = 1 ] ||
    { problem "the bad line 3 was not told once"; cat "$work/game.log"; }
other_key Return 1000
first=$(shoot) || first=""
same "$first" "$work/ref/splash1.png" || problem "with Enter on Tab, Return still left the first splash"
key Tab Return 1000
second=$(shoot) || second=""
same "$second" "$work/ref/splash2.png" || problem "with Enter on Tab, Tab did not lead to the second splash"
quit

start --data "$data" --fullscreen
until_geometry 2200x1700
[ "$(geometry)" = 2200x1700 ] || problem "--fullscreen should win over window = yes, got $(geometry)"
quit

# 5. Sharp pixels in whole multiples: full screen on 2200x1700 shows the
#    picture at exactly twice its size in the middle, each game pixel a 2x2
#    block of its own colour.
printf '[display]\nfilter = nearest\nwhole_multiples = yes\n' > "$XDG_CONFIG_HOME/brassmoth/brassmoth.ini"
start --data "$data"
frame=$(shoot) || frame=""
import -window root "$work/sharp.png"
quit
[ ! -s "$work/game.log" ] || grep -q 'screenshot saved' "$work/game.log" || { problem "the settings made the game say something"; cat "$work/game.log"; }
convert "$work/sharp.png" -crop 2048x1536+76+82 +repage -sample 50% "$work/sharp_half.png"
same "$work/sharp_half.png" "$frame" || problem "nearest, whole multiples: the screen is not the frame doubled in the middle"
edges=$(convert "$work/sharp.png" \( -size 2048x1536 xc:black \) -geometry +76+82 -composite -format '%[fx:maxima]' info:)
[ "$edges" = 0 ] || problem "nearest, whole multiples: the border round the picture is not black"

kill $wm 2>/dev/null
exit $fail
INSIDE
if xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 2200x1700x24" bash ${TRACE:+-x} "$work/inside.sh" "$game" "$data" "$work"; then
    echo "comforts: passed"
else
    echo "comforts: FAILED"
    exit 1
fi
