#!/usr/bin/env bash
# Smoke test of the real program: under a virtual X display it opens its
# 1024x768 window, shows a frame, and Escape sent to its window ends it with
# exit status 0.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
game="$build/brassmoth"
data="$build/data"
[ -x "$game" ] || { echo "smoke: $game is missing"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/inside.sh" <<'INSIDE'
set -u
game=$1; data=$2; work=$3
cd "$data"
# No sound card in a virtual display: the dummy driver keeps the sound set-up quiet.
# No GPU either: OpenGL there is a software rasteriser that costs more than a
# core, about 90 MB and 300 ms to start, so the game draws with SDL's own
# software renderer into the window's shared-memory picture, without OpenGL
# behind it (on a real desktop the game keeps SDL's default).
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$game" > "$work/game.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Brassmoth Engine$' | head -n 1) || true
if [ -z "$win" ]; then echo "smoke: the game window did not appear"; kill $pid 2>/dev/null; cat "$work/game.log"; exit 1; fi
sleep 2
geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
echo "smoke: window $win is $geometry"
import -window root "$work/screen.png"
stats=$(convert "$work/screen.png" -format '%w %h %[fx:maxima]' info:)
echo "smoke: screen $stats"
xdotool key --window "$win" Escape
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "smoke: Escape did not end the game"; kill $pid; exit 1; fi
wait $pid; status=$?
echo "smoke: the game exited with status $status"
[ "$geometry" = "1024x768" ] || { echo "smoke: expected a 1024x768 window"; exit 1; }
set -- $stats
[ "$1" = 1024 ] && [ "$2" = 768 ] || { echo "smoke: expected a 1024x768 screen"; exit 1; }
# Something was drawn: the brightest channel on screen is above black.
awk -v m="$3" 'BEGIN { exit !(m > 0.05) }' || { echo "smoke: the screen stayed black"; exit 1; }
exit $status
INSIDE
xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$game" "$data" "$work"
echo "smoke: passed"
