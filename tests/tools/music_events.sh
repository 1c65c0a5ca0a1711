#!/usr/bin/env bash
# Which tune the music channel plays where, from the headless runner's event
# log: the select screens' tune once their one-minute piece has played, and
# stopped when a choice is confirmed; each level's tune as the level loads;
# each stage's fight tune; silence again on the title menu. The sounds of
# the effects' voice are checked by the events tests and do not change.
# Usage: music_events.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
build=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
runner=$build/brassmoth-headless
status=0

check() {  # check SCENARIO EXPECTED: the music lines of its log, times left out
    local name=$1 expected=$2 actual
    actual=$("$runner" --data "$data" "$here/../scenarios/$name.bms" | grep '^[0-9]* music ' | cut -d' ' -f2-)
    if [ "$actual" != "$expected" ]; then
        echo "FAIL $name: music differs (expected, actual):"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
        status=1
    else
        echo "ok $name"
    fi
}

# Hero select, level 1 (the G key ends each level at once), 2 and 3, the
# credits roll and the title; then a second adventure.
check adventure_levels "music play music_select.wav after 60000 ms
music stop
music play music_level1.wav
music play music_level2.wav
music play music_level3.wav
music stop
music play music_select.wav after 60000 ms
music stop
music play music_level1.wav
music play music_level2.wav
music play music_level3.wav"

# A match: the fighter select's tune, stopped by the choice; the first
# stage's fight tune, the second's in the second round; the title after it.
check versus_match "music play music_select.wav after 60000 ms
music stop
music play music_angkor.wav
music play music_island.wav
music stop"

exit $status
