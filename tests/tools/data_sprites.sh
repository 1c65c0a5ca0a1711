# brassmoth-data sprites: the report of hand-written sprite files, warnings,
# exit codes, and that reading never writes into the data directory.
# Run as: bash data_sprites.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd) || exit 1
DATA_DIR=$2
[ -d "$DATA_DIR" ] && DATA_DIR=$(cd "$DATA_DIR" && pwd)
FIXTURES=$(cd "$3/sprites" && pwd) || exit 1
TOOL=$BUILD_DIR/brassmoth-data
[ -x "$TOOL" ] || { echo "FAIL: no $TOOL"; exit 1; }
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$FIXTURES" "$work/sprites"
cd "$work/sprites" || exit 1

# A clean set and a broken one, each against its expected report.
for set in good broken; do
    "$TOOL" sprites ${set}_bitmaps.txt ${set}_animation.txt ${set}_hits.txt > "$work/$set.out" 2> "$work/$set.err"
    rc=$?
    [ $rc -eq 0 ] || fail "$set: exit $rc, expected 0"
    [ -s "$work/$set.err" ] && fail "$set: wrote to stderr: $(cat "$work/$set.err")"
    diff -u "$FIXTURES/$set.expected" "$work/$set.out" || fail "$set: report differs"
done

# The clean set has no warnings at all.
grep -q '^warning' "$work/good.out" && fail "good: unexpected warnings"

# Without HITS there is no hits line.
"$TOOL" sprites good_bitmaps.txt good_animation.txt > "$work/nohits.out"
grep -q '^hits' "$work/nohits.out" && fail "hits printed without a hits file"
grep -q '^anim 1 walk last=1 delay=90 frames=1,0$' "$work/nohits.out" || fail "no-hits report lost the animations"

# Missing files read as empty, are reported, and are not created.
listing_before=$(find . | sort)
"$TOOL" sprites no_bitmaps.txt no_animation.txt No_Hits.txt > "$work/missing.out"
rc=$?
[ $rc -eq 0 ] || fail "missing files: exit $rc, expected 0"
listing_after=$(find . | sort)
[ "$listing_before" = "$listing_after" ] || fail "reading missing files changed the directory"
for name in no_bitmaps.txt no_animation.txt No_Hits.txt; do
    grep -q "^warning $name:0: file not found" "$work/missing.out" || fail "no warning for missing $name"
done
grep -q '^frame_count 0$' "$work/missing.out" || fail "missing bitmap list: frame_count not 0"
grep -q '^anim_count 0$' "$work/missing.out" || fail "missing animation file: anim_count not 0"
grep -q '^hits 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0$' \
    "$work/missing.out" || fail "missing hits file: not 52 zeros"

# Garbage in every file: still a report and exit 0.
head -c 20000 /dev/urandom > junk.bin
"$TOOL" sprites junk.bin junk.bin junk.bin > "$work/junk.out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "random bytes: exit $rc, expected 0"

# Unusable arguments exit 2.
for args in "" "sprites" "sprites one" "sprites a b c d" "nonsense" "lint"; do
    # shellcheck disable=SC2086
    "$TOOL" $args > /dev/null 2>&1
    rc=$?
    [ $rc -eq 2 ] || fail "arguments '$args': exit $rc, expected 2"
done

# The game's own character sets, when the data directory has them: each loads
# with every frame present.
if [ -d "$DATA_DIR" ]; then
    cd "$DATA_DIR" || exit 1
    for list in *_bitmaps.txt; do
        [ -e "$list" ] || continue
        name=${list%_bitmaps.txt}
        anim=${name}_animation_format.txt
        [ -e "$anim" ] || continue
        out=$("$TOOL" sprites "$list" "$anim")
        rc=$?
        [ $rc -eq 0 ] || fail "$list: exit $rc"
        echo "$out" | grep -q ' missing$' && fail "$list: frames that do not load: $(echo "$out" | grep ' missing$' | head -3)"
    done
fi

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "data_sprites: all passed"
