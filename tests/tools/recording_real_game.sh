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
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

pid=""
start() {
    # In a sanitizer build the display's own system libraries (D-Bus, the X
    # client) leave a few bytes behind at exit; the game's own leaks are
    # checked by every headless run.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" "$@" > "$work/game.out" 2> "$work/game.log" &
    pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Brassmoth Engine$' | head -n 1) || true
    if [ -z "$win" ]; then echo "FAIL the game window did not appear"; cat "$work/game.log"; kill $pid; exit 1; fi
    sleep 1.5
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    sleep 0.3
}
key() { xdotool key "$1"; sleep "${2:-0.5}"; }
finish() {  # finish [SECONDS]: the game ends within them
    for _ in $(seq 1 $((${1:-10} * 10))); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "FAIL the game did not end"; kill $pid; return 1; fi
    wait $pid
}

# The run, recorded.
start --data "$data" --record "$work/real.bms"
# The splashes, then the title menu's third item: training.
key Return 1; key Return 2
key Down 0.5; key Down 0.5; key Return 1
key space 1; key Return 4
key F1 0.3; key F2 0.3; key F3 0.3
xdotool keydown Right; sleep 0.6; xdotool keyup Right; sleep 0.3
key a 0.8
key F5 0.5; key F6 0.3; key F6 0.5
key F12 1
key Escape 0.5
finish || exit 1
grep -q 'screenshot saved to ' "$work/game.log" || { echo "FAIL F12 wrote no screenshot"; cat "$work/game.log"; exit 1; }
grep 'screenshot saved to ' "$work/game.log" | tail -n 1 | sed 's/^brassmoth: screenshot saved to //' > "$work/shot.path"

# The same recording replayed in the window, recorded again: it plays at the
# speed it was played and ends where the player quit.
start --data "$data" --replay "$work/real.bms" --record "$work/again.bms"
finish 90 || exit 1

# A recording that stops before the game does: the window keeps its last
# picture until Escape.
sed '/^hold Escape$/,$d' "$work/real.bms" > "$work/partial.bms"
start --data "$data" --replay "$work/partial.bms"
for _ in $(seq 1 900); do grep -q 'the replay of .* has ended; Escape closes the window' "$work/game.log" && break; sleep 0.1; done
grep -q 'has ended; Escape closes the window' "$work/game.log" || { echo "FAIL the partial replay did not say it ended"; cat "$work/game.log"; kill $pid; exit 1; }
sleep 1
kill -0 $pid 2>/dev/null || { echo "FAIL the window closed without Escape"; exit 1; }
key Escape 0.5
finish || exit 1
kill $wm 2>/dev/null
exit 0
INSIDE

if ! xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$game" "$data" "$work" > "$work/inside.log" 2>&1; then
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
