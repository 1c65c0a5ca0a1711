#!/bin/bash
# The sync test catches a fight whose step reads something besides its state
# and its input record: with the test-only switch that lets the step read the
# wall clock, every depth exits 1 with a line naming the fight tick and the
# first value that went apart (the player's x, which the switch moves).
#   bash synctest_catches.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
runner="$1/brassmoth-headless"
DATA=$2
SCRIPT="$(dirname "$0")/../scenarios/versus_training.bms"
fail=0
for depth in 1 4 8; do
    out=$("$runner" --synctest "$depth" --synctest-wall-clock --data "$DATA" "$SCRIPT" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || ! grep -qE "^[0-9]+ synctest $depth: fight tick [0-9]+ \(pass [0-9]+\) differs when run again .*first value: player\.x was" <<<"$out"; then
        echo "FAIL depth $depth: exit $status"
        echo "$out" | tail -n 3
        fail=1
    fi
done
# Without the switch the same run passes.
out=$("$runner" --synctest 8 --data "$DATA" "$SCRIPT" 2>&1)
if [ $? -ne 0 ] || ! grep -q "synctest ok" <<<"$out"; then
    echo "FAIL: the run without the switch does not pass"
    echo "$out" | tail -n 3
    fail=1
fi
[ "$fail" -eq 0 ] && echo "ok the sync test catches a step that reads the wall clock"
exit "$fail"
