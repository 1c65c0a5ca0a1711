#!/usr/bin/env bash
# The front end's sounds, cursor changes and screen changes: runs two of the
# front-end scenarios and compares their whole event logs, times included.
# Usage: frontend_events.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
build=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
scenarios=$here/../scenarios
runner=$build/brassmoth-headless
status=0

check() {
    local name=$1 expected=$2 actual rc differences
    actual=$("$runner" --data "$data" "$scenarios/$name.bms")
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAIL $name: the scenario exited with $rc"
        printf '%s\n' "$actual"
        status=1
        return
    fi
    if ! differences=$(diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")); then
        echo "FAIL $name: events differ (expected, actual):"
        printf '%s\n' "$differences"
        status=1
    else
        echo "ok $name"
    fi
}

# The cursor goes at once; the jingle comes with the second splash, without a
# stop before it; every step of the selection that does not wrap cuts the
# playing sound and clicks; the wraps (at 2064 and 2320) are silent.
check frontend_title_moves "0 cursor hidden
16 sound play brassmoth.wav
1040 sound stop
1040 sound play select.wav
1296 sound stop
1296 sound play select.wav
1552 sound stop
1552 sound play select.wav
1808 sound stop
1808 sound play select.wav
2576 sound stop
2576 sound play select.wav
2832 sound stop
2832 sound play select.wav
3088 sound stop
3088 sound play select.wav
3344 sound stop
3344 sound play select.wav"

# The cursor shows on the credits page and goes when the page is left; the
# options screen itself makes no sound; the exit item quits.
check frontend_options "0 cursor hidden
16 sound play brassmoth.wav
1040 sound stop
1040 sound play select.wav
1296 sound stop
1296 sound play select.wav
1552 sound stop
1552 sound play select.wav
1856 screen 0 -> 5
3312 cursor shown
4976 cursor hidden
5040 cursor shown
21168 cursor hidden
21264 screen 5 -> 0
21536 sound stop
21536 sound play select.wav
21792 sound stop
21792 sound play select.wav
22048 sound stop
22048 sound play select.wav
22352 screen 0 -> 5
22496 screen 5 -> 0
22768 sound stop
22768 sound play select.wav
23024 sound stop
23024 sound play select.wav
23280 sound stop
23280 sound play select.wav
23536 sound stop
23536 sound play select.wav
23840 screen 0 -> 10
23856 quit"

exit $status
