#!/usr/bin/env bash
# A run of the real game recorded on a virtual display (Xvfb with a window
# manager, keys from xdotool): the splash screens, the title menu, training
# with the hit boxes, the panel and the input display on, a few steps, then
# frozen with F5 and a screenshot taken with F12. The recording replays in the
# headless runner to the same frame (the screenshot, pixel for pixel) and the
# same final state (the checks the game wrote at its end), and replayed in the
# game's own window while recording again, it gives the same passes, keys and
# messages line for line; a recording that stops before the game does keeps
# the window's last picture until Escape.
set -u
build=$1
data=$2
game="$build/brassmoth"
runner="$build/brassmoth-headless"
for cmd in xvfb-run xdotool openbox compare xprop; do
    command -v "$cmd" > /dev/null || { echo "FAIL $cmd is missing (make test-deps installs it)"; exit 1; }
done
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

cat > "$work/inside.sh" <<'INSIDE'
set -u
game=$1; data=$2; work=$3
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
cd "$work"
openbox --sm-disable > "$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 1 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Every wait below polls for what it waits for; its limit is there only to
# end a run that is stuck, far past what a loaded machine stretches a step to.
pid=""
rec="$work/real.bms"
start() {
    # In a sanitizer build the display's own system libraries (D-Bus, the X
    # client) leave a few bytes behind at exit; the game's own leaks are
    # checked by every headless run.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" "$@" > "$work/game.out" 2> "$work/game.log" &
    pid=$!
    win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Brassmoth Engine$' | head -n 1) || true
    if [ -z "$win" ]; then echo "FAIL the game window did not appear"; cat "$work/game.log"; kill $pid; exit 1; fi
    # Keys go to the window with the focus: until the window manager has
    # handed it over.
    for _ in $(seq 1 600); do
        xdotool windowactivate --sync "$win" 2>/dev/null || true
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
        sleep 0.05
    done
}
# The game's time after line LINE of the recording (the passes since, in ms).
game_ms_after() { awk -v from="$1" 'NR > from && $1 == "pass" { ms += $2 } END { print ms + 0 }' "$rec"; }
# until_game_ms LINE MS: until the game's clock has run MS ms past that line.
until_game_ms() {
    for _ in $(seq 1 2400); do
        [ "$(game_ms_after "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    echo "FAIL the game's clock stopped"; kill $pid; exit 1
}
# until_taken WHAT LINE: until the recording has the line WHAT (hold Return,
# release A, ...) after line LINE; prints where.
until_taken() {
    local at
    for _ in $(seq 1 1200); do
        at=$(awk -v from="$2" -v want="$1" 'NR > from && $0 == want { print NR; exit }' "$rec")
        [ -n "$at" ] && { echo "$at"; return 0; }
        sleep 0.05
    done
    echo "FAIL the game did not take $1" >&2; kill $pid; exit 1
}
# key NAME RECORDED [MS]: NAME pressed and let go (xdotool's name; RECORDED is
# the recording's); keys are read once a pass, so the next one waits until the
# game has taken this one, and then MS more milliseconds of the game's clock
# (default 100) for what the screen waits for after it.
key() {
    local before at
    before=$(wc -l < "$rec")
    xdotool key "$1"
    at=$(until_taken "release $2" "$before") || exit 1
    until_game_ms "$at" "${3:-100}"
}
finish() {  # finish [SECONDS]: the game ends within them
    for _ in $(seq 1 $((${1:-60} * 10))); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "FAIL the game did not end"; kill $pid; return 1; fi
    wait $pid
}

# The run, recorded. Each wait is what the screen asks for before its next
# key, with a margin: 750 ms on each splash, the title's 250 ms between moves
# and 300 ms before Enter, a fighter and a stage chosen, the fight's
# 2.5-second intro.
start --data "$data" --record "$rec"
until_game_ms 0 900
# The splashes, then the title menu's third item: training.
key Return Return 900; key Return Return 450
key Down Down 400; key Down Down 450; key Return Return 800
key space Space 700; key Return Return 3200
key F1 F1; key F2 F2; key F3 F3
before=$(wc -l < "$rec")
xdotool keydown Right
at=$(until_taken "hold Right" "$before") || exit 1
until_game_ms "$at" 600
xdotool keyup Right
at=$(until_taken "release Right" "$at") || exit 1
until_game_ms "$at" 200
key a A 600
# Frozen, the game's clock stands still while the calendar goes on: a second
# or more of it and the recording says so with a new start-time line, which
# the window replay, frozen as long give or take a pass, may say a moment
# earlier or later. So the frozen stretch is kept well under a second.
key F5 F5 0; key F6 F6 0; key F6 F6 0
# F12 is the window's own key, not the game's: the game says when it has saved.
xdotool key F12
for _ in $(seq 1 1200); do grep -q 'screenshot saved to ' "$work/game.log" && break; sleep 0.05; done
xdotool key Escape
finish || exit 1
grep -q 'screenshot saved to ' "$work/game.log" || { echo "FAIL F12 wrote no screenshot"; cat "$work/game.log"; exit 1; }
grep 'screenshot saved to ' "$work/game.log" | tail -n 1 | sed 's/^brassmoth: screenshot saved to //' > "$work/shot.path"

# The same recording replayed in the window, recorded again: it plays at the
# speed it was played and ends where the player quit.
start --data "$data" --replay "$work/real.bms" --record "$work/again.bms"
finish 600 || exit 1

# A recording that stops before the game does (here on the title menu): the
# window keeps its last picture until Escape.
sed '/^hold Down$/,$d' "$work/real.bms" > "$work/partial.bms"
start --data "$data" --replay "$work/partial.bms"
for _ in $(seq 1 3000); do grep -q 'the replay of .* has ended; Escape closes the window' "$work/game.log" && break; sleep 0.1; done
grep -q 'has ended; Escape closes the window' "$work/game.log" || { echo "FAIL the partial replay did not say it ended"; cat "$work/game.log"; kill $pid; exit 1; }
sleep 1
kill -0 $pid 2>/dev/null || { echo "FAIL the window closed without Escape"; exit 1; }
xdotool key Escape
finish || exit 1
kill $wm 2>/dev/null
exit 0
INSIDE

if ! xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$game" "$data" "$work" > "$work/inside.log" 2>&1; then
    cat "$work/inside.log"
    exit 1
fi
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

grep -q '^hold F5$' "$work/real.bms" || fail "the recording holds no F5"
grep -q '^expect training == 1$' "$work/real.bms" || fail "the run did not end in training"
grep -q '^take other$' "$work/real.bms" && echo "ok window messages were recorded"
passes=$(grep -c '^pass ' "$work/real.bms")
[ "$passes" -gt 300 ] || fail "only $passes passes recorded"

# Headless: the frame the window showed when F12 was pressed (the game was
# frozen from then to the end), and the state the game wrote at its end.
awk '/^# the game.s state when the run ended$/ { print "shot end.png" } { print }' "$work/real.bms" > "$work/replay.bms"
mkdir -p "$work/headless"
(cd "$work/headless" && "$runner" --data "$data" ../replay.bms > ../replay.log 2>&1)
status=$?
[ $status -eq 0 ] && echo "ok the headless replay meets every final check" ||
    { fail "the headless replay exited $status"; grep ' fail ' "$work/replay.log"; }
shot=$(cat "$work/shot.path")
if [ -f "$shot" ] && [ -f "$work/headless/end.png" ] &&
    [ "$(compare -metric AE "$shot" "$work/headless/end.png" null: 2>&1)" = 0 ]; then
    echo "ok the frozen frame with its overlays is the same pixel for pixel"
else
    fail "the window's screenshot and the headless frame differ"
fi

# The window replay fed the game the very same passes, keys and messages.
# (A recording made from a replay also keeps the replay's own checks.)
cut_end() { sed '/^# the game.s state when the run ended$/,$d; /^expect /,$d' "$1"; }
if diff <(cut_end "$work/real.bms") <(cut_end "$work/again.bms") > "$work/again.diff"; then
    echo "ok the window replay, recorded again, is the same run"
else
    fail "the window replay differs from the run:"; head -20 "$work/again.diff"
fi
[ "$failures" -eq 0 ]
