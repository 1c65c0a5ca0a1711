#!/bin/bash
# The headless runner range-checks every number of a script: a number outside
# its range makes the script unusable (exit 2) with a message naming the line
# and the range; the ends of every range are accepted. A calendar time near the
# largest 64-bit number once overflowed in the CPU's time seeding.
#   bash headless_numbers.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
runner="$1/brassmoth-headless"
DATA=$2
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

while IFS='|' read -r line message; do
    printf '# a comment first, so the number stands on line 2\n%s\nframes 1\n' "$line" > "$work/bad.bms"
    out=$("$runner" --data "$DATA" "$work/bad.bms" 2>&1)
    status=$?
    if [ "$status" -ne 2 ] || ! grep -qF -- "bad.bms:2: $message" <<<"$out"; then
        echo "FAIL '$line': exit $status, wanted 2 and 'bad.bms:2: $message'"
        echo "$out" | tail -n 3
        fail=1
    fi
done <<'CASES'
start-time 9223372036854775807|start-time 9223372036854775807 is out of range: it takes 0 to 1000000000000 seconds
start-time 99999999999999999999|start-time 99999999999999999999 is out of range: it takes 0 to 1000000000000 seconds
start-time -1|start-time -1 is out of range: it takes 0 to 1000000000000 seconds
start-tick 4294967296|start-tick 4294967296 is out of range: it takes 0 to 4294967295 ticks
frame-ms 60001|frame-ms 60001 is out of range: it takes 0 to 60000 milliseconds
frames 1000000001|frames 1000000001 is out of range: it takes 0 to 1000000000 passes
wait 10000000001|wait 10000000001 is out of range: it takes 0 to 10000000000 milliseconds
until screen == 1 within 10000000001|within 10000000001 is out of range: it takes 0 to 10000000000 milliseconds
mouse 100001 5|mouse X 100001 is out of range: it takes -100000 to 100000 pixels
mouse 5 -100001|mouse Y -100001 is out of range: it takes -100000 to 100000 pixels
frame-ms 1e3|frame-ms needs one number of milliseconds
CASES

# The ends of the ranges, the latest calendar time through a fight with the CPU
# reseeding from it on every decision.
cat > "$work/ends.bms" <<'SCRIPT'
start-tick 4294967295
start-time 1000000000000
mouse -100000 100000
frames 0
hold enter
until title_state == 1 within 5000
release enter
hold down
until menu_item == 1 within 2000
release down
hold enter
until screen == 1 within 2000
release enter
tap space
until screen == 2 within 2000
tap enter
until screen == 3 within 2000
wait 8000
frame-ms 60000
frames 2
SCRIPT
out=$("$runner" --data "$DATA" "$work/ends.bms" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL the ends of the ranges: exit $status"
    echo "$out" | tail -n 5
    fail=1
fi
[ "$fail" -eq 0 ] && echo "headless numbers: ok"
exit $fail
