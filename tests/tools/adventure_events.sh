#!/usr/bin/env bash
# Adventure mode's sounds, cursor changes and screen changes: runs adventure
# scenarios and compares their event logs, times included; and reads the game
# over scenario's log for what its own checks cannot compare (the frozen
# enemies, the silence).
# Usage: adventure_events.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
build=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
scenarios=$here/../scenarios
runner=$build/brassmoth-headless
status=0

run() {  # run NAME: the scenario's log in $log; false if it did not pass
    log=$("$runner" --data "$data" "$scenarios/$1.bms")
    local rc=$?
    # The music channel's lines are music_events.sh's: the effects' events
    # here are the same with the music or without it.
    log=$(printf '%s\n' "$log" | grep -v '^[0-9]* music ')
    if [ $rc -ne 0 ]; then
        echo "FAIL $1: the scenario exited with $rc"
        printf '%s\n' "$log" | tail -20
        status=1
        return 1
    fi
}

check() {  # check NAME EXPECTED_EVENTS
    local name=$1 expected=$2 differences
    run "$name" || return
    if ! differences=$(diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$log")); then
        echo "FAIL $name: events differ (expected, actual):"
        printf '%s\n' "$differences"
        status=1
    else
        echo "ok $name"
    fi
}

# Hero select stops the jingle of the title and starts its own on its first
# tick; Space stops it (the hero loads without a sound). The second adventure
# does the same.
check adventure_select "0 cursor hidden
16 sound play brassmoth.wav
1088 screen 0 -> 4
1104 sound stop
1104 sound play char_sel.wav
3952 sound stop
4208 screen 4 -> 0
5232 screen 0 -> 4
5248 sound stop
5248 sound play char_sel.wav
5344 sound stop"

# The levels end without a sound; the cursor shows with the team photo at the
# end of the roll and goes with the Enter that leaves, in both adventures (the
# second one's roll stopped early by Enter).
check adventure_levels "0 cursor hidden
16 sound play brassmoth.wav
1088 screen 0 -> 4
1104 sound stop
1104 sound play char_sel.wav
1136 sound stop
25184 cursor shown
26244 cursor hidden
26244 screen 4 -> 0
27272 screen 0 -> 4
27288 sound stop
27288 sound play char_sel.wav
27320 sound stop
33624 cursor shown
33640 cursor hidden
33640 screen 4 -> 0"

# Game over: the enemies and the hero are where they were a second earlier,
# on the same frames, and no blow is struck (no punch sound) until Enter leaves.
if run adventure_game_over; then
    start=$(printf '%s\n' "$log" | grep ' print game_over=start=' | cut -d' ' -f4-)
    later=$(printf '%s\n' "$log" | grep ' print game_over=later=' | cut -d' ' -f4-)
    punches=$(printf '%s\n' "$log" | awk '/ print game_over=start=/ { over = 1 } / screen 4 -> 0/ { over = 0 } over && / sound play punch.wav/ { n++ } END { print n + 0 }')
    if [ -z "$start" ] || [ "$start" != "$later" ]; then
        echo "FAIL adventure_game_over: the fighters moved while the game was over:"
        echo "  $start"
        echo "  $later"
        status=1
    elif [ "$punches" != 0 ]; then
        echo "FAIL adventure_game_over: $punches punch sounds while the game was over"
        status=1
    else
        echo "ok adventure_game_over"
    fi
fi

exit $status
