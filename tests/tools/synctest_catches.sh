#!/bin/bash
# The sync test catches a fight or an adventure level whose tick reads
# something besides its state and its input record: with the test-only switch
# that lets the tick read the wall clock, each depth exits 1 with a line naming
# the fight's or the level's tick and the first value that went apart (the
# player's x, which the switch moves). The step that leaves a fight is run
# again as well.
#   bash synctest_catches.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
runner="$1/brassmoth-headless"
DATA=$2
SCENARIOS="$(dirname "$0")/../scenarios"
fail=0
for run in "1 fight versus_training" "4 fight versus_training" "8 fight versus_training" \
           "1 level adventure_levels" "8 level adventure_levels"; do
    read -r depth what script <<<"$run"
    out=$("$runner" --synctest "$depth" --synctest-wall-clock --data "$DATA" "$SCENARIOS/$script.bms" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || ! grep -qE "^[0-9]+ synctest $depth: $what tick [0-9]+ \(pass [0-9]+\) differs when run again .*first value: player\.x was" <<<"$out"; then
        echo "FAIL $script depth $depth: exit $status"
        echo "$out" | tail -n 3
        fail=1
    fi
done
# Without the switch the same run passes.
out=$("$runner" --synctest 8 --data "$DATA" "$SCENARIOS/versus_training.bms" 2>&1)
if [ $? -ne 0 ] || ! grep -q "synctest ok" <<<"$out"; then
    echo "FAIL: the run without the switch does not pass"
    echo "$out" | tail -n 3
    fail=1
fi
# The step that leaves each fight (two rounds to the stage select and the
# title) is run again too, before the pass frees the art it used.
out=$("$runner" --synctest 4 --data "$DATA" "$SCENARIOS/versus_match.bms" 2>&1)
status=$?
left=$(grep -c ' screen 3 -> ' <<<"$out")
if [ "$status" -ne 0 ] || [ "$left" -lt 2 ] || ! grep -q "synctest ok: [0-9]* ticks run again ($left windows end on a step that left" <<<"$out"; then
    echo "FAIL: the steps that left the $left fights were not all run again"
    echo "$out" | tail -n 2
    fail=1
fi
[ "$fail" -eq 0 ] && echo "ok the sync test catches a tick that reads the wall clock, and runs again the steps that leave a fight"
exit "$fail"
