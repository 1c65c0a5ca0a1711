#!/usr/bin/env bash
# Online play through the headless runner, each side a runner of its own on
# the real clock, all side by side: a match in step under six lines through
# the test relay (none, delays, jitter, loss, bursts of loss, duplication and
# reordering), each side's checksums of the same ticks equal; a joiner killed
# outright ends the host's session with a message; a joiner with
# nobody at the address gives up with a message; an online script cannot set
# the clock.
set -u
build=$1
data=$2
runner="$build/brassmoth-headless"
relay="$build/brassmoth-relay"
work=$(mktemp -d)
pids=()
match_pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# Ports of our own for this run, clear of the usual 7000.
base=$((20000 + ($$ % 2000) * 8))

run_side() {  # NAME ROLE ADDR:PORT [OPTION...]: the runner on $work/NAME.bms, its output in $work/NAME.out
    "$runner" --data "$data" --shots "$work" "${@:4}" "--$2" "$3" "$work/$1.bms" > "$work/$1.out" 2>&1
    echo $? > "$work/$1.status"
}
status_of() { cat "$work/$1.status" 2>/dev/null || echo none; }
has() { grep -qF -- "$2" "$work/$1.out" || { fail "$1: no '$2' in its output:"; sed 's/^/  /' "$work/$1.out"; }; }

# A: a match in step under each line the relay makes (delays are one way):
# both pick, the host picks the stage, both fight with keys held; at the end
# both sides must hold the same checksums of the same confirmed ticks. Garbage
# sent at a host's port changes nothing.
conditions=(
    ""
    "--delay-ms 30"
    "--delay-ms 60 --jitter-ms 10"
    "--delay-ms 20 --loss 0.05"
    "--delay-ms 20 --loss 0.005 --burst 10"
    "--delay-ms 20 --dup 0.1 --reorder 0.1"
)
cat > "$work/a_host.bms" <<'SCRIPT'
until net.state == running within 30000
expect net.side == host
until screen == 1 within 30000
expect players == 2
wait 300
tap right
wait 200
# Held until the screen takes it: the games may wait for each other meanwhile.
hold space
until screen == 2 within 30000
release space
hold return
until screen == 3 within 30000
release return
hold right a
wait 1500
release a
hold q
wait 1500
release right q
until net.checksum.600 != unconfirmed within 60000
expect screen == 3
expect players == 2
print net.checksum.300 net.checksum.600 net.desyncs
print net.rollbacks
shot host.png
# The other side may be a few ticks behind: it is not left before it is there too.
wait 5000
SCRIPT
cat > "$work/a_join.bms" <<'SCRIPT'
until net.state == running within 30000
expect net.side == join
until screen == 1 within 30000
wait 400
hold space
until screen == 2 within 30000
release space
until screen == 3 within 30000
hold left s
wait 1000
release s
hold down q
wait 2000
release left down q
until net.checksum.600 != unconfirmed within 60000
expect screen == 3
print net.checksum.300 net.checksum.600 net.desyncs
print net.rollbacks
wait 5000
SCRIPT
for i in "${!conditions[@]}"; do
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
    sed -i "s/shot host.png/shot host$i.png/" "$work/a${i}_host.bms"
    # No input delay: every change of buttons reaches the other game late and is guessed.
    run_side a${i}_host host 127.0.0.1:$host_port --input-delay 0 &
    pids+=($!)
    match_pids+=($!)
    run_side a${i}_join join 127.0.0.1:$port --input-delay 0 &
    pids+=($!)
    match_pids+=($!)
done
sleep 0.5
for _ in 1 2 3; do head -c 300 /dev/urandom > /dev/udp/127.0.0.1/$((base + 10)) 2>/dev/null; done

# B: the joiner is killed once both run.
cat > "$work/b_host.bms" <<'SCRIPT'
until net.state == running within 30000
until net.state == disconnected within 10000
print online.line
SCRIPT
cat > "$work/b_join.bms" <<'SCRIPT'
until net.state == running within 30000
shot b_join_running.png
wait 60000
SCRIPT
run_side b_host host 127.0.0.1:$((base + 2)) &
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

for i in "${!conditions[@]}"; do
    what="A (${conditions[$i]:-no relay})"
    [ "$(status_of a${i}_host)" = 0 ] || { fail "$what: the host's script"; cat "$work/a${i}_host.out"; }
    [ "$(status_of a${i}_join)" = 0 ] || { fail "$what: the joiner's script"; cat "$work/a${i}_join.out"; }
    host_line=$(grep -o 'print net.checksum.*' "$work/a${i}_host.out")
    join_line=$(grep -o 'print net.checksum.*' "$work/a${i}_join.out")
    case $host_line in
        *unconfirmed* | "") fail "$what: the host has no checksums: $host_line" ;;
    esac
    [ "$host_line" = "$join_line" ] || fail "$what: the sides differ: host '$host_line', joiner '$join_line'"
    case $host_line in *net.desyncs=0) ;; *) fail "$what: a desync: $host_line" ;; esac
    [ -s "$work/host$i.png" ] || fail "$what: no shot of the host's fight"
    # The fight runs ahead on a guess of the other's buttons: with a delay or
    # a loss on the line some guesses were wrong and run again.
    rollbacks=$(( $(grep -o 'print net.rollbacks=[0-9]*' "$work/a${i}_host.out" | grep -o '[0-9]*$' || echo 0) +
                  $(grep -o 'print net.rollbacks=[0-9]*' "$work/a${i}_join.out" | grep -o '[0-9]*$' || echo 0) ))
    echo "$what: net.rollbacks $(grep -o 'print net.rollbacks=[0-9]*' "$work/a${i}_host.out" | grep -o '[0-9]*$') (host) $(grep -o 'print net.rollbacks=[0-9]*' "$work/a${i}_join.out" | grep -o '[0-9]*$') (joiner)"
    if [ -n "${conditions[$i]}" ] && [ "$rollbacks" -eq 0 ]; then fail "$what: it never rolled back"; fi
done

[ "$(status_of b_host)" = 0 ] || { fail "B: the host's script"; cat "$work/b_host.out"; }
# Silence ends it after 3 s ("CONNECTION LOST", the unit tests see the
# interruption before it), unless the network says sooner that the other side is gone.
grep -qE "print online.line=(CONNECTION LOST|THE CONNECTION CLOSED)$" "$work/b_host.out" ||
    { fail "B: the host was not told"; cat "$work/b_host.out"; }

[ "$(status_of d_join)" = 0 ] || { fail "D: the joiner's script"; cat "$work/d_join.out"; }
has d_join "print online.line=NO GAME ANSWERED AT 127.0.0.1:$((base + 3))"

[ $failures -eq 0 ] && echo "online_headless: all passed"
exit $((failures > 0))
