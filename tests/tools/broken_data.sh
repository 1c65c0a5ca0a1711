#!/bin/bash
# A data directory broken the way someone out to crash the game would break it:
# FIFOs and links to /dev/zero named like data files, BMP headers that claim
# gigabytes, a sprite set of full-screen frames, a 1 Hz sound and a sound whose
# data chunk claims 2.9 GB. brassmoth-data lint reports every one of them and
# the game plays through the screens that read them, both within limits of
# CPU and wall time (and, outside the sanitizer build, within 2 GB of address
# space).
#   bash broken_data.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
BUILD=$1
DATA=$(cd "$2" && pwd)
fail=0
problem() { echo "FAIL: $*"; fail=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy made of links to the real files; the broken entries replace links.
cp -rs "$DATA" "$work/data"
D="$work/data"

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
# A 54-byte BMP header of W x H at 24 bits a pixel, with no pixels after it.
bmp_header() {
    printf "BM$(le32 54)$(le32 0)$(le32 54)$(le32 40)$(le32 "$1")$(le32 "$2")$(le16 1)$(le16 24)"
    printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
}
# A 16-bit mono WAV at RATE Hz whose data chunk claims CLAIMED bytes and holds HELD.
wav() {
    printf "RIFF$(le32 $((36 + $3)))WAVEfmt $(le32 16)$(le16 1)$(le16 1)$(le32 "$1")$(le32 $(($1 * 2)))$(le16 2)$(le16 16)"
    printf "data$(le32 "$2")"
    head -c "$3" /dev/zero
}
put() { rm -f "$D/$1"; cat > "$D/$1"; }
fifo() { rm -f "$D/$1"; mkfifo "$D/$1"; }
zero() { rm -f "$D/$1"; ln -s /dev/zero "$D/$1"; }

fifo girls_bitmaps.txt            # read by the title menu
fifo art/title.bmp
fifo select.wav                   # the menu click
zero brassmoth.wav                # the jingle of the second splash
zero kazo_animation_format.txt
bmp_header 40000 40000 | put art/splash2.bmp
frame=$(sed -n 2p "$D/flame_bitmaps.txt" | tr '\\' /)
bmp_header 40000 40000 | put "$frame"
{ echo 12; for _ in $(seq 12); do echo 'art\splash1.bmp'; done; } | put cursor_bitmap.txt
wav 1 8000 8000 | put punch.wav
wav 44100 $((0xAD000000)) 64 | put char_sel.wav
[ "$(stat -c %s "$D/char_sel.wav")" = 108 ] || problem "the 2.9 GB claim should be a 108-byte file"

# Memory: the files claim gigabytes. The sanitizer build needs its own huge
# address space, so only the time limit applies there.
limit=""
grep -q '^BRASSMOTH_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null || limit="ulimit -v 2000000;"
# Time: a read without bound (of /dev/zero, of a claimed 2.9 GB) spends CPU
# time, so each run may use 60 s of it (the sanitizer build takes about 15);
# a read that blocks (on a FIFO) spends none, and the wall clock stops it
# after 300 s, far past what a loaded machine stretches a run to.
limit="$limit ulimit -t 60;"

out=$(bash -c "$limit timeout 300 \"\$0\" lint \"\$1\"" "$BUILD/brassmoth-data" "$D" 2>&1)
status=$?
[ "$status" -eq 1 ] || problem "lint of the broken directory should exit 1, got $status"
expect() { echo "$out" | grep -qE -- "$1" || problem "lint: expected a line matching: $1"; }
expect '^problem girls_bitmaps\.txt: is a FIFO, not a regular file: the game takes it as missing$'
expect '^problem art/title\.bmp: is a FIFO, not a regular file: the game takes it as missing$'
expect '^problem select\.wav: is a FIFO, not a regular file: the game plays nothing$'
expect '^problem brassmoth\.wav: is a character device, not a regular file: the game plays nothing$'
expect '^problem kazo_animation_format\.txt: is a character device, not a regular file'
expect '^problem art/splash2\.bmp: is 40000x40000, larger than the game loads \(at most 16384 pixels on a side'
expect "^problem $frame: is 40000x40000, larger than the game loads .*\\(named by flame_bitmaps\\.txt\\)$"
expect '^problem art/splash1\.bmp: the frames of cursor_bitmap\.txt take more than the 32 MB a sprite set may use'
expect '^problem punch\.wav: plays at 1 Hz, outside the 4000 to 192000 Hz the game plays: the game plays nothing$'
expect '^problem char_sel\.wav: chunk "data" runs past the end of the file$'
[ "$fail" -eq 0 ] || echo "$out"

# The game through the screens that read those files: splashes with the
# jingle, the title, a menu click, fighter select with its music, stage select
# and a fight with a punch landing.
cat > "$work/play.bms" <<'SCRIPT'
hold enter
until title_state == 1 within 5000
release enter
wait 400
tap down
wait 400
hold enter
until screen == 1 within 2000
release enter
wait 500
tap space
until screen == 2 within 2000
wait 300
tap enter
until screen == 3 within 2000
wait 20000
SCRIPT
out=$(bash -c "$limit timeout 300 \"\$0\" --data \"\$1\" \"\$2\"" "$BUILD/brassmoth-headless" "$D" "$work/play.bms" 2>&1)
status=$?
[ "$status" -eq 0 ] || { problem "the game on the broken directory: exit $status"; echo "$out" | tail -n 20; }
echo "$out" | grep -q 'sound play brassmoth.wav' || problem "the jingle was never asked for"
echo "$out" | grep -q 'screen 2 -> 3' || problem "the fight did not start"

[ "$fail" -eq 0 ] && echo "broken data: ok"
exit $fail
