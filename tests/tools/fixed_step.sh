#!/usr/bin/env bash
# One player on the fixed step (fixed-step in a script, as --fixed-step or
# fixed_step = yes asks). A fight against the CPU, training and an adventure
# level, each with the same inputs at the same match ticks in passes of 10, 16
# and 33 ms: the fight or the level is the same at every match tick all three
# runs show. Without the setting the Parts' clock stays: no match ticks, and
# the pass lengths change the fight. A recording made with it says so and
# replays with it; the same recording without its fixed-step line goes
# elsewhere. The sync test runs the steps of a pass on the match's clock again.
set -u
build=$1
data=$2
runner="$(cd "$build" && pwd)/brassmoth-headless"
data=$(cd "$data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The title to the fight against the CPU (menu item 1) or training (item 2),
# Kazo against whom the CPU picks.
to_the_fight() {
    cat <<SCRIPT
start-tick 1000000
start-time 1766000000
frame-ms 16
hold enter
until title_state == 1 within 3000
release enter
hold down
until menu_item == $1 within 1000
release down
hold enter
until screen == 1 within 1000
release enter
tap Right
frames 1
tap Space
until screen == 2 within 1000
tap Return
until screen == 3 within 1000
SCRIPT
}
# The title to level 1 with the first hero.
to_the_level() {
    cat <<'SCRIPT'
start-tick 1000000
start-time 1766000000
frame-ms 16
hold enter
until screen == 4 within 4000
release enter
frames 2
tap space
until level_loaded == 1 within 1000
SCRIPT
}

# The place, then P ms passes; the keys change every 2640 ms, a pass boundary
# for all three lengths, so every match tick gets the same input in each run.
# After every pass NAMES are printed.
in_passes() {
    local place=$1 ms=$2 names=$3 n=$((2640 / $2))
    shift 3
    case $place in
        cpu) to_the_fight 1 ;;
        training) to_the_fight 2 ;;
        level) to_the_level ;;
    esac
    echo "frame-ms $ms"
    for k in "$@"; do
        echo "$k"
        for ((i = 0; i < n; i++)); do echo "frames 1"; echo "print $names"; done
    done
}
fight_keys=("hold Right" "release Right
hold A" "release A
hold Up S" "release Up S
hold Left Q" "release Left Q
hold Down A" "release Down A
hold Right Up")
level_keys=("hold Right" "release Right
hold A" "release A
hold Up Right" "release Up Right
hold S Down" "release S Down
hold Space" "release Space
hold Left A")

compare_ticks() { awk -f "$(dirname "$0")/same_at_every_tick.awk" "$@"; }

for place in cpu training level; do
    names="match_tick match_checksum screen"
    keys=("${fight_keys[@]}")
    [ $place = level ] && { names="match_tick level_checksum level_loaded"; keys=("${level_keys[@]}"); }
    for ms in 10 16 33; do
        { echo "fixed-step"; in_passes $place $ms "$names" "${keys[@]}"; } > "$work/$place$ms.bms"
        "$runner" --data "$data" "$work/$place$ms.bms" > "$work/$place$ms.log" 2>&1 || fail "$place in $ms ms passes exited $?"
        grep ' print ' "$work/$place$ms.log" | sed 's/^[0-9]* print //' > "$work/$place$ms.txt"
    done
    # The run stays in the fight or the level throughout (a round or a level
    # that ended would start the clock again at a time the passes decide).
    grep -qv ' screen=3$\| level_loaded=1$' "$work/${place}16.txt" && fail "$place: the run left the $place"
    read -r common differ last bad <<<"$(compare_ticks "$work/${place}10.txt" "$work/${place}16.txt" "$work/${place}33.txt")"
    if [ "$common" -gt 300 ] && [ "$differ" -eq 0 ] && [ "$last" -gt 900 ]; then
        echo "ok $place: passes of 10, 16 and 33 ms give the same state at all $common match ticks all three show (to tick $last)"
    else
        fail "$place: passes of 10, 16 and 33 ms: $differ of $common match ticks differ (to tick $last), the first at tick $bad:"
        grep -h "^match_tick=$bad " "$work/${place}10.txt" "$work/${place}16.txt" "$work/${place}33.txt" | sort -u | head -3
    fi
done

# Without the setting the fight keeps the Parts' clock: no match ticks, and
# the same keys in passes of 10 and 33 ms end in another fight.
for ms in 10 33; do
    in_passes cpu $ms "match_tick match_checksum" "${fight_keys[@]}" > "$work/parts$ms.bms"
    "$runner" --data "$data" "$work/parts$ms.bms" > "$work/parts$ms.log" 2>&1 || fail "the Parts' clock in $ms ms passes exited $?"
done
grep -q 'print match_tick=[1-9]' "$work/parts10.log" && fail "a fight without the fixed step counts match ticks"
last10=$(grep ' print ' "$work/parts10.log" | tail -1 | sed 's/^[0-9]* print //')
last33=$(grep ' print ' "$work/parts33.log" | tail -1 | sed 's/^[0-9]* print //')
[ -n "$last10" ] && [ "$last10" != "$last33" ] && echo "ok without the fixed step the pass lengths change the fight" ||
    fail "without the fixed step passes of 10 and 33 ms end in the same fight ($last10)"

# A recording says it was on and replays with it, in passes of 33 ms.
mkdir -p "$work/rec"
(cd "$work/rec" && "$runner" --data "$data" --fixed-step --record ../cpu.rec ../parts33.bms > ../recorded.log 2>&1) ||
    fail "the recorded run exited $?"
grep -q '^fixed-step$' "$work/cpu.rec" || fail "the recording does not say it was made on the fixed step"
(cd "$work/rec" && "$runner" --data "$data" ../cpu.rec > ../replayed.log 2>&1) || fail "its replay exited $?"
diff -q "$work/recorded.log" "$work/replayed.log" > /dev/null && echo "ok the recording on the fixed step replays with it" ||
    fail "the replay of the recording on the fixed step differs"
grep -q 'print match_tick=[1-9]' "$work/replayed.log" || fail "the replay did not run on the fixed step"
grep -v '^fixed-step$' "$work/cpu.rec" > "$work/without.rec"
(cd "$work/rec" && "$runner" --data "$data" ../without.rec > ../without.log 2>&1)
status=$?
[ $status -eq 1 ] && grep -q ' fail ' "$work/without.log" && echo "ok the recording without its fixed-step line fails its checks" ||
    fail "the recording without its fixed-step line exited $status"

# The sync test on the fixed step: a fight and a level in 33 ms passes (two
# steps in most passes), and a level step that reads the wall clock is caught.
for place in cpu level; do
    out=$("$runner" --synctest 8 --data "$data" "$work/${place}33.bms" 2>&1)
    [ $? -eq 0 ] && grep -q 'synctest ok' <<<"$out" || { fail "synctest 8 on the $place on the fixed step"; tail -n 2 <<<"$out"; }
done
out=$("$runner" --synctest 3 --synctest-wall-clock --data "$data" "$work/level33.bms" 2>&1)
[ $? -eq 1 ] && grep -q 'level tick .* differs when run again' <<<"$out" &&
    echo "ok the sync test catches a level step on the fixed step that reads the wall clock" ||
    fail "the sync test missed the wall clock in a level on the fixed step"

[ "$failures" -eq 0 ]
