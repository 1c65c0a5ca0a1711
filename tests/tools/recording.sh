#!/usr/bin/env bash
# Recordings through the headless runner: a scripted run (the title, a whole
# versus match against the CPU, training with every overlay on, frozen and
# stepped, and an adventure level with the aids on by debug) is recorded and
# replayed from another folder; both give the same event log, the same printed
# values and byte-identical screenshots, and the replay checks the final state
# the recording wrote down. A recording whose keys were tampered with fails its
# checks, and a file that is not a recording is never written over.
set -u
build=$1
data=$2
runner="$build/brassmoth-headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cat > "$work/run.bms" <<'SCRIPT'
start-tick 1000000
start-time 1766000000
hold enter
until title_state == 1 within 3000
release enter
wait 300
shot title.png
print random menu_item
# A whole match against the CPU: the player stands still and loses both rounds.
hold down
until menu_item == 1 within 400
release down
hold enter
until screen == 1 within 400
release enter
hold space
until screen == 2 within 100
release space
hold enter
until screen == 3 within 100
release enter
until intro_pending == 0 within 3000
wait 1500
shot round1.png
print player.x opponent.x opponent.state cpu_plan cpu_last_command random
until screen == 2 within 900000
print round_number player.health opponent.health random
tap right
wait 300
hold enter
until screen == 3 within 200
release enter
until intro_pending == 0 within 3000
wait 2000
shot round2.png
until screen == 0 within 900000
print screen round_number random
# Training with the overlays on.
wait 500
hold down
until menu_item == 2 within 700
release down
hold enter
until screen == 1 within 400
release enter
tap right
frames 2
hold space
until screen == 2 within 100
release space
hold enter
until screen == 3 within 100
release enter
until intro_pending == 0 within 3000
expect training == 1
tap F1
tap F2
tap F3
until opponent.dir_x == 0 within 5000
hold right
until player.x >= 330 within 2000
release right
hold a
frames 6
release a
frames 3
shot training_boxes.png
tap F5
frames 30
shot training_frozen.png
tap F6
frames 1
tap F6
frames 1
shot training_stepped.png
print current_tick previous_tick player.state player.anim player.frame_cursor
tap F5
wait 500
hold q
frames 10
release q
shot training_kick.png
hold space
frames 2
release space
wait 600
hold space
until screen == 0 within 2000
release space
# Adventure mode with the aids on every screen.
debug
wait 500
hold up
until menu_item == 0 within 1500
release up
hold enter
until screen == 4 within 1000
release enter
frames 2
tap space
until enemy_count > 0 within 5000
# The boxes and the panel are still on from training; the input display goes off.
tap F3
wait 2500
hold a
frames 20
release a
shot adventure_aids.png
print points combo_count hud_target random
hold escape
frames 5
SCRIPT

mkdir -p "$work/first" "$work/again"
(cd "$work/first" && "$runner" --data "$data" --record ../run.rec ../run.bms > ../first.log 2>&1)
status=$?
[ $status -eq 0 ] || { fail "the scripted run exited $status"; cat "$work/first.log"; }
(cd "$work/again" && "$runner" --data "$data" ../run.rec > ../again.log 2>&1)
status=$?
[ $status -eq 0 ] || { fail "the replay exited $status"; grep fail "$work/again.log"; }

if diff "$work/first.log" "$work/again.log" > "$work/log.diff"; then
    echo "ok the replay's events and printed values are the run's"
else
    fail "the replay's events differ:"; head -20 "$work/log.diff"
fi
grep -q ' quit$' "$work/again.log" || fail "the replay did not end with the game's quit"
[ "$(grep -c ' screen 3 -> 2$' "$work/first.log")" -ge 1 ] || fail "the match did not go to a second round"
shots=0
for shot in title round1 round2 training_boxes training_frozen training_stepped training_kick adventure_aids; do
    if [ ! -f "$work/first/$shot.png" ]; then fail "no $shot.png from the run"; continue; fi
    if cmp -s "$work/first/$shot.png" "$work/again/$shot.png"; then shots=$((shots + 1)); else fail "$shot.png differs in the replay"; fi
done
[ $shots -eq 8 ] && echo "ok eight screenshots byte for byte the same"
cmp -s "$work/first/training_boxes.png" "$work/first/training_kick.png" && fail "the overlays show the same frame twice"
cmp -s "$work/first/round1.png" "$work/first/round2.png" && fail "round 1 and round 2 look the same"

# What the recording holds: a pass a line, the keys, the final state checked.
passes=$(grep -c '^pass ' "$work/run.rec")
[ "$passes" -gt 3000 ] || fail "only $passes passes recorded"
head -n 1 "$work/run.rec" | grep -q '^# brassmoth recording' || fail "the recording lacks its first line"
grep -q '^start-tick 1000000$' "$work/run.rec" || fail "no start-tick line"
grep -q '^hold F1$' "$work/run.rec" || fail "the function keys were not recorded"
grep -q '^debug$' "$work/run.rec" || fail "debug was not recorded"
grep -q '^expect random == ' "$work/run.rec" || fail "no check of the random generator's state"
grep -q '^expect screen == 4$' "$work/run.rec" || fail "no check of the final screen"
grep -q '^pass 0  # the last pass' "$work/run.rec" || fail "the pass the game ended on is missing"

# Tampered keys (the hero's last punches never thrown): the replay goes
# elsewhere and its checks say so.
tac "$work/run.rec" | awk '/^hold A$/ && !done { done = 1; next } { print }' | tac > "$work/tampered.rec"
(cd "$work/again" && "$runner" --data "$data" ../tampered.rec > ../tampered.log 2>&1)
status=$?
[ $status -eq 1 ] && grep -q ' fail ' "$work/tampered.log" && echo "ok a tampered recording fails its checks" ||
    fail "a tampered recording exited $status"

# Never over a file that is not a recording.
printf 'my notes\n' > "$work/notes.txt"
out=$("$runner" --data "$data" --record "$work/notes.txt" "$work/run.bms" 2>&1)
status=$?
if [ $status -eq 2 ] && grep -q 'not a recording' <<<"$out" && [ "$(cat "$work/notes.txt")" = "my notes" ]; then
    echo "ok a file that is not a recording is kept"
else
    fail "--record over a file that is not a recording: exit $status, $out"
fi

[ "$failures" -eq 0 ]
