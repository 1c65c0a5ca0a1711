#!/bin/bash
# The level backgrounds join their next copy without a seam: the generated
# pictures pass brassmoth-assets --joins; copies broken the ways a layer that
# does not repeat breaks them (a line down an edge, a band's edge line that
# stops short of the edge, the sky's end taken from elsewhere) fail, naming
# the rows; bad arguments exit 2.
#   bash level_joins.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
BUILD=$1
DATA=$2
TOOL="$BUILD/brassmoth-assets"
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# 1. The pictures as generated.
out=$("$TOOL" --joins "$DATA/art/forest2.bmp" "$DATA/art/hotel.bmp" "$DATA/art/space.bmp")
status=$?
if [ "$status" -ne 0 ] || [ "$(echo "$out" | grep -c ': joins cleanly$')" -ne 3 ]; then
    problem "the generated level backgrounds: exit $status"
    echo "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# put FILE X Y0 Y1 BGR: paints column X from row Y0 to row Y1 (inclusive) in
# one colour, given as three escaped bytes in the file's blue, green, red order.
# The pictures are 1024 x 768, 24-bit, stored bottom row first after 54 bytes.
put() {
    local file=$1 x=$2 y0=$3 y1=$4 bgr=$5 y
    for ((y = y0; y <= y1; y++)); do
        printf "$bgr" | dd of="$file" bs=1 seek=$((54 + 3 * 1024 * (767 - y) + 3 * x)) conv=notrunc status=none
    done
}
# expect_fault NAME FILE ROWS: exit 1, naming the rows (a pattern: an edge the
# picture makes by itself next to the broken ones may lengthen the run).
expect_fault() {
    local name=$1 file=$2 rows=$3
    out=$("$TOOL" --joins "$file")
    status=$?
    [ "$status" -eq 1 ] || problem "$name: exit $status, expected 1"
    echo "$out" | grep -qE "next to column 0 makes an edge over rows $rows that the picture has nowhere inside$" ||
        problem "$name: expected the rows $rows, got: $out"
}

# 2. A dark line down the first column through the forest's grass band: the
# closing side of a band drawn from edge to edge.
cp "$DATA/art/forest2.bmp" "$work/line.bmp"
put "$work/line.bmp" 0 604 627 '\x23\x53\x39'
expect_fault "a line down column 0" "$work/line.bmp" "60[0-4] to 6[23][0-9]"

# 3. The band's lower edge line stopping short of the right edge: its last
# columns take the grass colour of the band.
cp "$DATA/art/forest2.bmp" "$work/short.bmp"
for x in 1016 1017 1018 1019 1020 1021 1022 1023; do put "$work/short.bmp" $x 596 640 '\x40\x96\x68'; done
expect_fault "a band cut short at the right edge" "$work/short.bmp" "[0-9]+ to [0-9]+"

# 4. The hotel's right end, in the window band, one bar wider than the
# pattern: the bar at the join then has no like inside.
cp "$DATA/art/hotel.bmp" "$work/bar.bmp"
put "$work/bar.bmp" 1022 470 560 '\x2a\x3a\x5a'
expect_fault "a window bar out of the pattern at the join" "$work/bar.bmp" "[45][0-9][0-9] to [56][0-9][0-9]"

# 5. Unusable arguments.
"$TOOL" --joins >/dev/null 2>&1
[ $? -eq 2 ] || problem "--joins without a file should exit 2"
"$TOOL" --joins /nonexistent/forest2.bmp >/dev/null 2>&1
[ $? -eq 2 ] || problem "--joins of a missing file should exit 2"
head -c 100 "$DATA/art/forest2.bmp" > "$work/short_file.bmp"
"$TOOL" --joins "$work/short_file.bmp" >/dev/null 2>&1
[ $? -eq 2 ] || problem "--joins of a cut-off picture should exit 2"

[ $fail -eq 0 ] && echo "level joins: ok"
exit $fail
