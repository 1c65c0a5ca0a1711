#!/usr/bin/env bash
# Latency of the real game in its window under a virtual X display: key to
# present (PRESSES presses of Down and Up on the title menu, each timed from
# the moment it went to the X server to the first present whose picture shows
# the menu's outline moved), sound request to the audio device taking it
# (the first samples of the menu's click handed to SDL's dummy audio driver,
# which asks at the pace of its buffers), and exec to the first frame.
#
#   bench/latency/measure_latency.sh [GAME [PRESSES]]     (GAME: build/brassmoth)
#
# The virtual display's presents do not wait for a refresh; with
# LATENCY_VSYNC_HZ=60 they do, on a made-up 60 Hz display (present_log.c).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-build/brassmoth}")
presses=${2:-50}
data=$(dirname "$game")/data
[ -d "$data" ] || data=$(cd "$here/../.." && pwd)/build/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -shared -fPIC -O2 $(pkg-config --cflags sdl2) "$here/present_log.c" -o "$work/present_log.so" -ldl

cat > "$work/inside.sh" <<'INSIDE'
set -u
game=$1; data=$2; work=$3; presses=$4; here=$5
cd "$data"
python3 "$here/press_keys.py" "$work/press.log" "$presses" "$work/game.log" &
driver=$!
sleep 0.3
start=$(date +%s%N)
[ -n "${LATENCY_VSYNC_HZ:-}" ] || unset LATENCY_VSYNC_HZ
LD_PRELOAD="$work/present_log.so" LATENCY_LOG="$work/game.log" SDL_AUDIODRIVER=dummy \
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  "$game" > "$work/stderr.log" 2>&1 &
game_pid=$!
wait $driver
for _ in $(seq 1 50); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
kill $game_pid 2>/dev/null || true
[ -n "${LATENCY_KEEP:-}" ] && cp "$work"/*.log "$LATENCY_KEEP"/
python3 "$here/analyse.py" "$start" "$work/game.log" "$work/press.log"
INSIDE
LATENCY_KEEP=${LATENCY_KEEP:-} LATENCY_VSYNC_HZ=${LATENCY_VSYNC_HZ:-} xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$game" "$data" "$work" "$presses" "$here"
