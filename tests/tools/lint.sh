#!/bin/bash
# brassmoth-data lint: the generated data directory passes; a copy broken in
# several known ways reports each break and exits 1; bad arguments exit 2.
#   bash lint.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
BUILD=$1
DATA=$2
TOOL="$BUILD/brassmoth-data"
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# 1. The data directory as generated: no problems, exit 0.
out=$("$TOOL" lint "$DATA")
status=$?
if [ "$status" -ne 0 ] || [ "$(echo "$out" | tail -n 1)" != "0 problems" ]; then
    problem "lint of $DATA: exit $status"
    echo "$out" | head -n 20
fi

# 2. Unusable arguments.
"$TOOL" lint >/dev/null 2>&1
[ $? -eq 2 ] || problem "lint without a directory should exit 2"
"$TOOL" lint /nonexistent/brassmoth-data >/dev/null 2>&1
[ $? -eq 2 ] || problem "lint of a missing directory should exit 2"

# 3. A broken copy.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$DATA" "$work/data"
D="$work/data"

# a missing sound
rm "$D/punch.wav"
# an animation the fight asks for, renamed away
sed -i 's/^laying$/lying/' "$D/mw_animation_format.txt"
# a hit box reaching past the frame
sed -i '1s/^[0-9]*,/250,/' "$D/Kyle_Hits.txt"
# a left-facing frame that is not the mirror of its right-facing one
cp "$D/art/kyle/r00.bmp" "$D/art/kyle/l01.bmp"
# a full-screen picture of the wrong size
cp "$D/art/health/f00.bmp" "$D/art/title.bmp"
# a pure white pixel on the level-2 background, above its window band
printf '\xff\xff\xff' | dd of="$D/art/hotel.bmp" bs=1 seek=$((54 + 3 * 1024 * 700 + 30)) conv=notrunc status=none
# a black pixel in the city far layer, which is drawn with black as its key
printf '\x00\x00\x00' | dd of="$D/art/scroll_city/f00.bmp" bs=1 seek=$((54 + 3 * 100)) conv=notrunc status=none
# a tune cut at 63.3 s, in the middle of a note: its last sample jumps to its first
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
cut_bytes=$((1396580 * 2))
head -c $((44 + cut_bytes)) "$D/music_angkor.wav" > "$D/music.tmp" && mv "$D/music.tmp" "$D/music_angkor.wav"
printf "$(le32 $((36 + cut_bytes)))" | dd of="$D/music_angkor.wav" bs=1 seek=4 conv=notrunc status=none
printf "$(le32 $cut_bytes)" | dd of="$D/music_angkor.wav" bs=1 seek=40 conv=notrunc status=none
# a red pixel on the bottom row of the health item's frame, which the frame cuts off
printf '\x00\x00\xff' | dd of="$D/art/health/f00.bmp" bs=1 seek=$((54 + 3 * 30)) conv=notrunc status=none
# a sound cut short in the middle of its data chunk
head -c 300 "$D/select.wav" > "$D/select.tmp" && mv "$D/select.tmp" "$D/select.wav"

out=$("$TOOL" lint "$D")
status=$?
[ "$status" -eq 1 ] || problem "lint of the broken copy should exit 1, got $status"
expect() {
    if ! echo "$out" | grep -qE "$1"; then
        problem "expected a line matching: $1"
    fi
}
expect '^problem punch\.wav: missing$'
expect '^problem music_angkor\.wav: clicks where it starts over: its last sample and its first are [0-9]+ apart'

expect '^problem mw_animation_format\.txt: no animation "laying"$'
expect '^problem Kyle_Hits\.txt: box 0 .*250,.* does not lie within the 200x180 frames of kyle_bitmaps\.txt$'
# (the bosses Kyle and Leon wear sets of their own on the same hits)
expect '^problem Kyle_Hits\.txt: box 0 .*250,.* does not lie within the 200x180 frames of boss_kyle_bitmaps\.txt$'
expect '^problem Kyle_Hits\.txt: box 0 .*250,.* does not lie within the 200x180 frames of boss_leon_bitmaps\.txt$'
expect '^problem art/kyle/l01\.bmp: is not the mirror image of frame 1 '
expect '^problem art/title\.bmp: is 60x60, not 1024x768$'
expect '^problem art/hotel\.bmp: 1 pure white pixels outside its far layer.s rectangle \(y 395 to 594\), first at y 67$'
expect '^problem art/scroll_city/f00\.bmp: 1 pixels of \(0, 0, 0\), which the game draws as transparent here$'
expect '^problem select\.wav: chunk "data" runs past the end of the file$'
expect '^problem art/health/f00\.bmp: frame 0 of health_bitmaps\.txt: 1 pixels of the picture on its bottom edge \(x 30 to 30\): the frame cuts it off there$'
count=$(echo "$out" | grep -c '^problem ')
last=$(echo "$out" | tail -n 1)
[ "$last" = "$count problems" ] || problem "the last line should count the $count problems, got: $last"
# nothing else broke: the number of problems is exactly the breaks made (the
# broken hits file once for each of its three sets)
[ "$count" -eq 12 ] || { problem "expected 12 problems, got $count"; echo "$out"; }

exit $fail
