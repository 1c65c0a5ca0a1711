#!/usr/bin/env bash
# Online play through the headless runner, each side a runner of its own on
# the real clock, side by side: a host and a joiner through the test relay at
# 100 ms round trip find each other, and the joiner is told in words when the
# host gives up; a joiner killed outright interrupts the host's session and
# then ends it; a joiner with nobody at the address gives up with a message;
# an online script cannot set the clock.
set -u
build=$1
data=$2
runner="$build/brassmoth-headless"
relay="$build/brassmoth-relay"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# Ports of our own for this run, clear of the usual 7000.
base=$((20000 + ($$ % 2000) * 8))

run_side() {  # NAME ROLE ADDR:PORT: the runner on $work/NAME.bms, its output in $work/NAME.out
    "$runner" --data "$data" --shots "$work" "--$2" "$3" "$work/$1.bms" > "$work/$1.out" 2>&1
    echo $? > "$work/$1.status"
}
status_of() { cat "$work/$1.status" 2>/dev/null || echo none; }
has() { grep -qF -- "$2" "$work/$1.out" || { fail "$1: no '$2' in its output:"; sed 's/^/  /' "$work/$1.out"; }; }

# A: through the relay, 50 ms each way.
cat > "$work/a_host.bms" <<'SCRIPT'
until net.state == running within 10000
expect net.side == host
expect screen == 6
wait 1000
expect net.ping >= 90
print net.ping online.line
shot a_host.png
tap escape
until screen == 0 within 2000
until title_state == 1 within 2000
expect net.state == off
SCRIPT
cat > "$work/a_join.bms" <<'SCRIPT'
until net.state == running within 10000
expect net.side == join
until net.state == disconnected within 6000
print online.line
wait 500
tap return
until screen == 0 within 1000
SCRIPT
"$relay" --listen $((base + 1)) --to 127.0.0.1:$base --delay-ms 50 --seed 1 > "$work/relay.out" 2>&1 &
pids+=($!)
run_side a_host host 127.0.0.1:$base &
pids+=($!)
run_side a_join join 127.0.0.1:$((base + 1)) &
pids+=($!)

# B: the joiner is killed once both run.
cat > "$work/b_host.bms" <<'SCRIPT'
until net.state == running within 10000
until net.state == interrupted within 5000
print online.line
until net.state == disconnected within 5000
print online.line
SCRIPT
cat > "$work/b_join.bms" <<'SCRIPT'
until net.state == running within 10000
print net.state
wait 60000
SCRIPT
run_side b_host host 127.0.0.1:$((base + 2)) &
pids+=($!)
# Its lines as they come (stdbuf), so the test can see when it runs.
stdbuf -oL "$runner" --data "$data" --join 127.0.0.1:$((base + 2)) "$work/b_join.bms" > "$work/b_join.out" 2>&1 &
b_join=$!
pids+=($b_join)

# D: nobody there.
cat > "$work/d_join.bms" <<'SCRIPT'
until net.state == disconnected within 8000
print online.line
SCRIPT
run_side d_join join 127.0.0.1:$((base + 3)) &
pids+=($!)

# E: no clock of its own online.
printf 'frame-ms 33\nwait 100\n' > "$work/e.bms"
"$runner" --data "$data" --host 127.0.0.1:$((base + 4)) "$work/e.bms" > "$work/e.out" 2>&1
[ $? -eq 2 ] || fail "E: an online script with frame-ms ran"
grep -q "real clock" "$work/e.out" || fail "E: no word of the real clock: $(cat "$work/e.out")"

for _ in $(seq 1 200); do
    grep -q "print net.state=running" "$work/b_join.out" 2>/dev/null && break
    sleep 0.05
done
kill -9 $b_join 2>/dev/null
wait $b_join 2>/dev/null
wait "${pids[1]}" "${pids[2]}" "${pids[3]}" "${pids[5]}" 2>/dev/null

[ "$(status_of a_host)" = 0 ] || { fail "A: the host's script"; cat "$work/a_host.out"; }
[ "$(status_of a_join)" = 0 ] || { fail "A: the joiner's script"; cat "$work/a_join.out"; }
has a_host "online.line=A PLAYER JOINED"
has a_join "print online.line=THE OTHER PLAYER LEFT"
[ -s "$work/a_host.png" ] || fail "A: no shot of the host's screen"

[ "$(status_of b_host)" = 0 ] || { fail "B: the host's script"; cat "$work/b_host.out"; }
has b_host "print online.line=CONNECTION INTERRUPTED"
has b_host "print online.line=CONNECTION LOST"

[ "$(status_of d_join)" = 0 ] || { fail "D: the joiner's script"; cat "$work/d_join.out"; }
has d_join "print online.line=NO GAME ANSWERED AT 127.0.0.1:$((base + 3))"

[ $failures -eq 0 ] && echo "online_headless: all passed"
exit $((failures > 0))
