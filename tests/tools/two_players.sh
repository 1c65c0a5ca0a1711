#!/usr/bin/env bash
# Two players through the headless runner. A whole match (the second player
# joins, both pick, each wins a round, the second player pauses and resumes)
# is recorded and replayed: the same events, values, banners byte for byte and
# final state, with the second player's keys in the recording as P2- lines,
# and a recording with one of them taken out goes elsewhere. Then one fight
# with the same inputs at the same match ticks, run in passes of 10, 16 and
# 33 ms: the match is the same at every match tick all three runs show.
set -u
build=$1
data=$2
runner="$build/brassmoth-headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The title to the fight between Kazo (first player) and the Metal Warrior
# (second player), on the temple.
to_the_fight() {
    cat <<'SCRIPT'
start-tick 1000000
start-time 1766000000
frame-ms 16
hold enter
until title_state == 1 within 3000
release enter
hold down
until menu_item == 1 within 400
release down
hold enter
until screen == 1 within 1000
release enter
tap P2-Return
frames 1
expect players == 2
tap Right
frames 1
tap P2-Right
frames 1
tap P2-Right
frames 1
tap Space
tap P2-Space
until screen == 2 within 1000
expect opponent_character == 2
tap Return
until screen == 3 within 1000
SCRIPT
}

{
    to_the_fight
    cat <<'SCRIPT'
until intro_pending == 0 within 4000
# The second player pauses, moves to resume and resumes.
tap P2-Space
frames 2
expect fighting == 0
expect paused_by == 1
shot paused.png
tap P2-Up
wait 600
tap P2-Space
frames 1
expect fighting == 1
# Round 1: the first player walks into the second player's punches.
hold P2-S Right
until player.health <= 0 within 120000
release P2-S Right
frames 5
shot p2_wins.png
until screen == 2 within 4000
tap Return
until screen == 3 within 1000
until intro_pending == 0 within 4000
# Round 2: the other way round.
hold S P2-Left
until opponent.health <= 0 within 120000
release S P2-Left
frames 5
shot p1_wins.png
print match_tick player.health opponent.health
until screen == 0 within 4000
expect players == 1
expect match_tick == 0
SCRIPT
} > "$work/match.bms"

mkdir -p "$work/first" "$work/again"
(cd "$work/first" && "$runner" --data "$data" --record ../match.rec ../match.bms > ../first.log 2>&1)
status=$?
[ $status -eq 0 ] || { fail "the two players' match exited $status"; grep fail "$work/first.log"; }
(cd "$work/again" && "$runner" --data "$data" ../match.rec > ../again.log 2>&1)
status=$?
[ $status -eq 0 ] || { fail "its replay exited $status"; grep fail "$work/again.log"; }
if diff "$work/first.log" "$work/again.log" > "$work/log.diff"; then
    echo "ok the replay of the two players' match has the run's events and values"
else
    fail "the replay's events differ:"; head -20 "$work/log.diff"
fi
[ "$(grep -c ' screen 3 -> 2$' "$work/first.log")" -eq 1 ] || fail "the match did not have its two rounds"
for shot in paused p2_wins p1_wins; do
    [ -f "$work/first/$shot.png" ] || { fail "no $shot.png"; continue; }
    cmp -s "$work/first/$shot.png" "$work/again/$shot.png" || fail "$shot.png differs in the replay"
done
cmp -s "$work/first/p1_wins.png" "$work/first/p2_wins.png" && fail "both banners look the same"
grep -q '^hold P2-S$' "$work/match.rec" || fail "the second player's keys are not in the recording"
grep -q '^expect players == 1$' "$work/match.rec" || fail "the recording does not check the players"
grep -q '^expect opponent_character == 2$' "$work/match.rec" || fail "the recording does not check the second fighter"

# Without the second player's punches the first round goes another way.
awk '/^hold P2-S$/ && !done { done = 1; next } { print }' "$work/match.rec" > "$work/tampered.rec"
(cd "$work/again" && "$runner" --data "$data" ../tampered.rec > ../tampered.log 2>&1)
status=$?
[ $status -eq 1 ] && grep -q ' fail ' "$work/tampered.log" && echo "ok a recording without the second player's punches fails its checks" ||
    fail "the tampered two players' recording exited $status"

# Pass lengths: the menus at 16 ms, then the fight in passes of P ms. The keys
# change every 2640 ms of the fight, a pass boundary for all three, so every
# match tick gets the same input in each run; after every pass the match tick
# and the match's checksum are printed.
names="match_tick match_checksum"
fight_in_passes() {
    local ms=$1 n=$((2640 / $1))
    to_the_fight
    echo "frame-ms $ms"
    # Each a change of keys between passes (a tap would be a pass of its own).
    # The fourth has the second player pause, resume and pause again while
    # Space and Up stay held; the last has the first player pause and quit.
    local keys=("hold Right P2-Left" "release Right P2-Left
hold P2-S A" "release P2-S A
hold Up P2-Q" "release Up P2-Q
hold P2-Space P2-Up" "release P2-Space P2-Up
hold P2-Left P2-Q A Down" "release P2-Left P2-Q A Down
hold P2-Right S" "release P2-Right S
hold Left P2-A" "release Left P2-A
hold Space Down")
    for k in "${keys[@]}"; do
        echo "$k"
        for ((i = 0; i < n; i++)); do echo "frames 1"; echo "print $names"; done
    done
}
for ms in 10 16 33; do
    fight_in_passes $ms > "$work/passes$ms.bms"
    "$runner" --data "$data" "$work/passes$ms.bms" > "$work/passes$ms.log" 2>&1 || fail "the fight in $ms ms passes exited $?"
    grep ' print ' "$work/passes$ms.log" | sed 's/^[0-9]* print //' > "$work/prints$ms.txt"
done
# Every match tick a run shows, against the same tick in the others; the ticks
# of the quit to the title (0) left out.
result=$(awk -f "$(dirname "$0")/same_at_every_tick.awk" "$work/prints10.txt" "$work/prints16.txt" "$work/prints33.txt")
read -r common differ last bad <<<"$result"
if [ "$common" -gt 400 ] && [ "$differ" -eq 0 ] && [ "$last" -gt 1100 ]; then
    echo "ok passes of 10, 16 and 33 ms give the same match at all $common match ticks all three show (to tick $last)"
else
    fail "passes of 10, 16 and 33 ms: $differ of $common match ticks differ (to tick $last), the first at tick $bad:"
    grep -h "^match_tick=$bad " "$work/prints10.txt" "$work/prints16.txt" "$work/prints33.txt" | sort -u | head -3
fi
grep -q "screen 3 -> 0" "$work/passes16.log" || fail "the first player's pause did not quit the match"

# The sync test on the two players' match: every depth passes, and a step
# that reads the wall clock is caught.
for depth in 1 8; do
    out=$("$runner" --synctest $depth --data "$data" "$work/match.bms" 2>&1)
    [ $? -eq 0 ] && grep -q 'synctest ok' <<<"$out" || { fail "synctest $depth on the two players' match"; tail -n 2 <<<"$out"; }
done
out=$("$runner" --synctest 4 --synctest-wall-clock --data "$data" "$work/match.bms" 2>&1)
[ $? -eq 1 ] && grep -q 'differs when run again' <<<"$out" && echo "ok the sync test catches a two players' step that reads the wall clock" ||
    fail "the sync test missed the wall clock in a two players' match"

[ "$failures" -eq 0 ]
