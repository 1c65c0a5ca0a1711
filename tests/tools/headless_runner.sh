#!/usr/bin/env bash
# The headless runner's script language, events and exit statuses.
set -u
build=$1
runner="$build/brassmoth-headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME WANTED_STATUS GREP_PATTERN... (reads $out and $status)
    local name=$1 want=$2; shift 2
    if [ "$status" != "$want" ]; then echo "FAIL $name: exit $status, wanted $want"; echo "$out"; failures=$((failures+1)); return; fi
    for pattern in "$@"; do
        if ! grep -qE -- "$pattern" <<<"$out"; then echo "FAIL $name: no line matching '$pattern'"; echo "$out"; failures=$((failures+1)); return; fi
    done
    echo "ok $name"
}
run() { out=$("$runner" "$@" 2>&1); status=$?; }

# An empty data directory: the game runs with nothing to show.
mkdir -p "$work/data"

printf 'frame-ms 20\nframes 5\nexpect tick == 100100\nprint tick current_tick previous_tick screen\n' > "$work/clock.bms"
run --data "$work/data" "$work/clock.bms"
check clock 0 '^100 print tick=100100 current_tick=100100 previous_tick=100080 screen=0$'

printf 'start-tick 5000\nframes 1\nexpect tick == 5016\n' | { out=$("$runner" --data "$work/data" - 2>&1); status=$?; check stdin-and-start-tick 0; }

printf 'frames 2\nexpect screen == 3\nframes 1\n' > "$work/fail.bms"
run --data "$work/data" "$work/fail.bms"
check failed-expect 1 '^32 fail 2: expect screen == 3 \(screen is 0\)$'

printf 'until screen == 4 within 100\n' > "$work/timeout.bms"
run --data "$work/data" "$work/timeout.bms"
check until-timeout 1 'fail 1: until screen == 4 within 100 \(not within 100 ms; screen is 0\)'

printf 'hold Escape\nframes 10\nexpect screen == 99\n' > "$work/escape.bms"
run --data "$work/data" "$work/escape.bms"
check escape-quits 0 ' quit$'

for bad in 'jump 3' 'hold Banana' 'frames' 'expect screen ~ 3' 'frames 1\nstart-tick 5' 'until screen == 1 within' 'mouse 10'; do
    printf "$bad\n" > "$work/bad.bms"
    run --data "$work/data" "$work/bad.bms"
    check "unusable: $bad" 2 'bad.bms:[0-9]+: '
done
run --data "$work/data"
check no-script 2 usage

# The names: listed one a line with placeholders; a record that is not there
# (no decorations without a stage) reads as unknown.
run --names
check names 0 '^screen$' '^player\.ACTOR$' '^scenery\.N\.ACTOR$' '^ACTOR\.x$'
run --names "$work/clock.bms"
check names-takes-nothing-else 2 usage
printf 'frames 1\nprint player.x player.anim credits_y scenery.count scenery.0.x player.colour\nexpect scenery.0.x == 0\n' > "$work/names.bms"
run --data "$work/data" "$work/names.bms"
check name-lookup 1 ' print player\.x=0 player\.anim= credits_y=880 scenery\.count=0 scenery\.0\.x=\? player\.colour=\?$' \
    'fail 3: expect scenery\.0\.x == 0 \(unknown name scenery\.0\.x\)$'
run --data "$work/no-such-dir" "$work/clock.bms"
check no-data-dir 2 'cannot enter data directory'

printf 'frames 3\nshot %s\n' "shot.png" > "$work/shot.bms"
(cd "$work" && "$runner" --data "$work/data" shot.bms >/dev/null 2>&1); status=$?; out=""
check shot-exit 0
if [ -f "$work/shot.png" ] && [ ! -f "$work/data/shot.png" ] && head -c 24 "$work/shot.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a0000000d4948445200000400000003'; then
    echo "ok shot-is-1024x768-png-beside-the-script"
else
    echo "FAIL shot: no 1024x768 PNG where the runner was started"; failures=$((failures+1))
fi

# Nothing was written into the data directory.
leftover=$(ls -A "$work/data")
if [ -n "$leftover" ]; then echo "FAIL the game wrote into its data directory: $leftover"; failures=$((failures+1)); else echo "ok data-directory-untouched"; fi

[ "$failures" -eq 0 ]
