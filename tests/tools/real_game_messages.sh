#!/bin/bash
# The real game tells a player what is wrong on standard error. With no display
# it refuses to start (exit 1) instead of running unseen; asked for the
# offscreen driver by name it runs. In a folder with no game data and with an
# audio driver that does not work it says each once, in one line, and runs on.
#   bash real_game_messages.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
GAME="$(cd "$1" && pwd)/brassmoth"
fail=0
problem() { echo "FAIL: $*"; fail=1; }
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pid=""
cd "$work" || exit 1
mkdir runtime

# 1. No display: not X11, not Wayland (no socket where it would be looked for).
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    timeout 30 "$GAME" > out.txt 2> err.txt
status=$?
[ "$status" -eq 1 ] || problem "with no display the game should exit 1, got $status"
grep -q '^brassmoth: no display to show the game on: the only video driver SDL found is "\(offscreen\|dummy\)"' err.txt ||
    { problem "with no display: no message saying so"; cat err.txt; }

# 2. Asked for by name, in an empty folder, with no working audio driver.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=brassmoth-none \
    XDG_RUNTIME_DIR="$work/runtime" "$GAME" > out.txt 2> err.txt &
pid=$!
for _ in $(seq 1 300); do
    grep -q 'no sound' err.txt && grep -q 'no game data' err.txt && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
sleep 1  # long enough for a message said twice to show
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
else
    wait "$pid"
    problem "the game did not run on, exit $?"
fi
pid=""
count() { grep -c "$1" err.txt; }
[ "$(count '^brassmoth: no game data in ')" = 1 ] || problem "expected one line about the missing game data"
grep -qF "brassmoth: no game data in $work: " err.txt || problem "the no-data line should name the folder $work"
[ "$(count '^brassmoth: no sound: ')" = 1 ] || problem "expected one line about the sound"
grep -q "brassmoth-none" err.txt || problem "the sound line should say what failed"
[ "$fail" -eq 0 ] || cat err.txt
[ "$fail" -eq 0 ] && echo "real game messages: ok"
exit $fail
