#!/usr/bin/env bash
# Online play through the headless runner, each side a runner of its own on
# the real clock, all side by side: a whole two-round match under six lines
# through the test relay (none, delays, jitter, loss, bursts of loss,
# duplication and reordering), both sides ending it at the same match tick
# with the same checksum and recording it so that it replays offline to that
# end; a joiner killed outright ends the host's session with a message; a game
# built to go out of step stops both, each with its dump; Escape on one side
# tells the other; a joiner with nobody at the address gives up with a
# message; an online script cannot set the clock. Every session's recording
# is finished whatever ended it.
set -u
build=$1
data=$2
runner="$build/brassmoth-headless"
relay="$build/brassmoth-relay"
work=$(mktemp -d)
# KEEP_WORK=1 keeps the folder of outputs, recordings and dumps for a look.
[ -n "${KEEP_WORK:-}" ] && echo "work: $work"
pids=()
match_pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# Ports of our own for this run, clear of the usual 7000.
base=$((20000 + ($$ % 1000) * 32))  # base+0 to base+21 are used

run_side() {  # NAME ROLE ADDR:PORT [OPTION...]: the runner on $work/NAME.bms, its output in $work/NAME.out
    "$runner" --data "$data" --shots "$work" "${@:4}" "--$2" "$3" "$work/$1.bms" > "$work/$1.out" 2>&1
    echo $? > "$work/$1.status"
}
status_of() { cat "$work/$1.status" 2>/dev/null || echo none; }
has() { grep -qF -- "$2" "$work/$1.out" || { fail "$1: no '$2' in its output:"; sed 's/^/  /' "$work/$1.out"; }; }

# A: a whole two-round match under each line the relay makes (delays are one
# way): both pick, the host picks the stages, and in each round the host walks
# into the joiner's punches tapping its own (so its buttons keep changing and
# are guessed wrong), the joiner punching where it stands, until the match is
# over and both are back on the title menu. Both sides must end the match at
# the same match_tick with the same match_checksum, never say that the other
# left, and record it: each recording replays offline to that same end.
# Garbage sent at a host's port changes nothing.
conditions=(
    ""
    "--delay-ms 30"
    "--delay-ms 60 --jitter-ms 10"
    "--delay-ms 20 --loss 0.05"
    "--delay-ms 20 --loss 0.005 --burst 10"
    "--delay-ms 20 --dup 0.1 --reorder 0.1"
)
# A round is over when a fighter has spent 1500 ticks hurt: 25 s at the very
# least, about 39 s this way.
taps() { for _ in $(seq 1 "$1"); do printf 'hold a\nwait 250\nrelease a\nwait 250\n'; done; }
round_end() {  # the side's checks at the end of the match, back on the title menu
    cat <<'SCRIPT'
until screen == 0 within 120000
print online.match_tick online.match_checksum net.desyncs
print net.rollbacks
# The title menu, not a word of the other game leaving.
wait 300
expect menu_item == 0
expect title_state == 1
print online.line
SCRIPT
}
{
    cat <<'SCRIPT'
until net.state == running within 30000
expect net.side == host
until screen == 1 within 30000
expect players == 2
# Held until the screen takes it: the games may wait for each other meanwhile.
hold space
until screen == 2 within 30000
release space
hold return
until screen == 3 within 30000
release return
until intro_pending == 0 within 10000
expect players == 2
expect fighting == 1
hold right
SCRIPT
    taps 30
    cat <<'SCRIPT'
until screen == 2 within 60000
release right
expect round_number == 2
hold return
until screen == 3 within 30000
release return
until intro_pending == 0 within 10000
hold right
SCRIPT
    taps 30
    round_end
} > "$work/a_host.bms"
{
    cat <<'SCRIPT'
until net.state == running within 30000
expect net.side == join
until screen == 1 within 30000
hold space
until screen == 2 within 30000
release space
until screen == 3 within 30000
until intro_pending == 0 within 10000
expect players == 2
expect fighting == 1
hold s
until screen == 2 within 120000
until screen == 3 within 30000
until intro_pending == 0 within 10000
expect fighting == 1
SCRIPT
    round_end
} > "$work/a_join.bms"
# The matches take a minute and a half of the real clock each: the normal
# build plays all six, the sanitizer and Clang builds (the same code again)
# the two hardest lines only, to keep the CPU they take down.
played=("${!conditions[@]}")
if grep -qE "^BRASSMOTH_SANITIZE:BOOL=ON|^CMAKE_CXX_COMPILER:[A-Z]*=.*clang" "$build/CMakeCache.txt" 2>/dev/null; then
    played=(2 3)
fi
for i in "${played[@]}"; do
    host_port=$((base + 10 + 2 * i))
    port=$host_port
    if [ -n "${conditions[$i]}" ]; then
        port=$((host_port + 1))
        # shellcheck disable=SC2086
        "$relay" --listen $port --to 127.0.0.1:$host_port ${conditions[$i]} --seed $((i + 1)) > "$work/relay$i.out" 2>&1 &
        pids+=($!)
    fi
    cp "$work/a_host.bms" "$work/a${i}_host.bms"
    cp "$work/a_join.bms" "$work/a${i}_join.bms"
    # No input delay: every change of buttons reaches the other game late and is guessed.
    run_side a${i}_host host 127.0.0.1:$host_port --input-delay 0 --record "$work/a${i}_host.rec" &
    pids+=($!)
    match_pids+=($!)
    run_side a${i}_join join 127.0.0.1:$port --input-delay 0 --record "$work/a${i}_join.rec" &
    pids+=($!)
    match_pids+=($!)
done
sleep 0.5
for _ in 1 2 3; do head -c 300 /dev/urandom > /dev/udp/127.0.0.1/$((base + 10 + 2 * played[0])) 2>/dev/null; done

# F: the joiner's game goes its own way after its tick 40 (a switch for
# tests): both stop naming tick 60, the first whose checksums are compared,
# and each keeps its recording and writes a dump of its state there beside it.
cat > "$work/f_host.bms" <<'SCRIPT'
until net.state == running within 30000
until net.state == disconnected within 10000
print online.line
wait 200
SCRIPT
cp "$work/f_host.bms" "$work/f_join.bms"
run_side f_host host 127.0.0.1:$((base + 5)) --record "$work/f_host.rec" &
pids+=($!)
match_pids+=($!)
run_side f_join join 127.0.0.1:$((base + 5)) --record "$work/f_join.rec" --desync-after-tick 40 &
pids+=($!)
match_pids+=($!)

# G: the host gives up on the fighter select with Escape (which also ends the
# game): the joiner is told, and both recordings are finished and replay.
cat > "$work/g_host.bms" <<'SCRIPT'
until screen == 1 within 30000
wait 500
tap escape
frames 5
SCRIPT
cat > "$work/g_join.bms" <<'SCRIPT'
until screen == 1 within 30000
until net.state == disconnected within 10000
print online.line
SCRIPT
run_side g_host host 127.0.0.1:$((base + 6)) --record "$work/g_host.rec" &
pids+=($!)
match_pids+=($!)
run_side g_join join 127.0.0.1:$((base + 6)) --record "$work/g_join.rec" &
pids+=($!)
match_pids+=($!)

# B: the joiner is killed once both run.
cat > "$work/b_host.bms" <<'SCRIPT'
until net.state == running within 30000
until net.state == disconnected within 10000
print online.line
SCRIPT
cat > "$work/b_join.bms" <<'SCRIPT'
until screen == 1 within 30000
wait 1000
shot b_join_running.png
wait 60000
SCRIPT
run_side b_host host 127.0.0.1:$((base + 2)) --record "$work/b_host.rec" &
b_host_pid=$!
pids+=($b_host_pid)
# Its shot says when it runs.
"$runner" --data "$data" --shots "$work" --join 127.0.0.1:$((base + 2)) "$work/b_join.bms" > "$work/b_join.out" 2>&1 &
b_join=$!
pids+=($b_join)

# D: nobody there.
cat > "$work/d_join.bms" <<'SCRIPT'
until net.state == disconnected within 8000
print online.line
SCRIPT
run_side d_join join 127.0.0.1:$((base + 3)) &
d_join_pid=$!
pids+=($d_join_pid)

# E: no clock of its own online.
printf 'frame-ms 33\nwait 100\n' > "$work/e.bms"
"$runner" --data "$data" --host 127.0.0.1:$((base + 4)) "$work/e.bms" > "$work/e.out" 2>&1
[ $? -eq 2 ] || fail "E: an online script with frame-ms ran"
grep -q "real clock" "$work/e.out" || fail "E: no word of the real clock: $(cat "$work/e.out")"

for _ in $(seq 1 600); do
    [ -s "$work/b_join_running.png" ] && break
    sleep 0.05
done
kill -9 $b_join 2>/dev/null
wait $b_join 2>/dev/null
wait "${match_pids[@]}" "$b_host_pid" "$d_join_pid" 2>/dev/null

value() { grep -o "print.* $2=[^ ]*" "$work/$1.out" | head -1 | sed "s/.* $2=//"; }
# A recording replays offline: exit 0 (its last lines check the checksum of
# its last tick and, after a whole match, the match's end).
replays() {  # NAME WHAT
    "$runner" --data "$data" "$work/$1.rec" > "$work/$1.replay" 2>&1 ||
        { fail "$2: the recording $1 does not replay to its end:"; tail -5 "$work/$1.replay" | sed 's/^/  /'; }
}
for i in "${played[@]}"; do
    what="A (${conditions[$i]:-no relay})"
    for side in host join; do
        name=a${i}_$side
        [ "$(status_of $name)" = 0 ] || { fail "$what: the $side's script"; cat "$work/$name.out"; }
        # Straight from the fight to the title at the match's end, never by a message.
        grep -q "screen 3 -> 0$" "$work/$name.out" || fail "$what: the $side did not go from the fight to the title"
        [ "$(value $name online.line)" = "" ] || fail "$what: the $side says '$(value $name online.line)'"
        [ "$(value $name net.desyncs)" = 0 ] || fail "$what: the $side saw a desync"
        replays $name "$what"
        grep -q "^expect online.match_checksum == $(value $name online.match_checksum)$" "$work/$name.rec" ||
            fail "$what: the $side's recording does not end where its match did"
    done
    host_end="$(value a${i}_host online.match_tick) $(value a${i}_host online.match_checksum)"
    join_end="$(value a${i}_join online.match_tick) $(value a${i}_join online.match_checksum)"
    case $host_end in *none* | " ") fail "$what: the host's match has no end: '$host_end'" ;; esac
    [ "$host_end" = "$join_end" ] || fail "$what: the sides end apart: host '$host_end', joiner '$join_end'"
    # The fight runs ahead on a guess of the other's buttons: with a delay or
    # a loss on the line some guesses were wrong and run again.
    host_rb=$(value a${i}_host net.rollbacks)
    join_rb=$(value a${i}_join net.rollbacks)
    echo "$what: match_tick, match_checksum $host_end; net.rollbacks $host_rb (host) $join_rb (joiner)"
    if [ -n "${conditions[$i]}" ] && [ "$((${host_rb:-0} + ${join_rb:-0}))" -eq 0 ]; then fail "$what: it never rolled back"; fi
done

for side in host join; do
    [ "$(status_of f_$side)" = 0 ] || { fail "F: the $side's script"; cat "$work/f_$side.out"; }
    has f_$side "print online.line=THE GAMES WENT OUT OF STEP AT TICK 60"
    dump="$work/f_$side.rec.desync.txt"
    if [ -s "$dump" ]; then
        for line in "side $side" "desync_tick 60" "tick 60" "screen 1" "random " "player.x " "opponent.health "; do
            grep -q "^$line" "$dump" || fail "F: the $side's dump has no line '$line'"
        done
    else
        fail "F: no dump of the $side's state beside its recording: $(ls "$work" | grep f_ | tr '\n' ' ')"
    fi
    tail -1 "$work/f_$side.rec" | grep -qx end || fail "F: the $side's recording was not finished"
done
# The host's game kept its course: its recording replays to its checksums;
# the joiner's was knocked off it, which the replay of its recording shows.
replays f_host F
"$runner" --data "$data" "$work/f_join.rec" > "$work/f_join.replay" 2>&1 &&
    fail "F: the joiner's recording replays to the checksums of a game that went its own way"
grep -q "fail .*net.checksum" "$work/f_join.replay" || fail "F: the joiner's replay did not fail on a checksum"

[ "$(status_of g_join)" = 0 ] || { fail "G: the joiner's script"; cat "$work/g_join.out"; }
has g_join "print online.line=THE OTHER PLAYER LEFT"
replays g_host G
replays g_join G

[ "$(status_of b_host)" = 0 ] || { fail "B: the host's script"; cat "$work/b_host.out"; }
replays b_host B
grep -q "^pass" "$work/b_host.rec" || fail "B: the host's recording holds no tick"
# Silence ends it after 3 s ("CONNECTION LOST", the unit tests see the
# interruption before it), unless the network says sooner that the other side is gone.
grep -qE "print online.line=(CONNECTION LOST|THE CONNECTION CLOSED)$" "$work/b_host.out" ||
    { fail "B: the host was not told"; cat "$work/b_host.out"; }

[ "$(status_of d_join)" = 0 ] || { fail "D: the joiner's script"; cat "$work/d_join.out"; }
has d_join "print online.line=NO GAME ANSWERED AT 127.0.0.1:$((base + 3))"

[ $failures -eq 0 ] && echo "online_headless: all passed"
exit $((failures > 0))
