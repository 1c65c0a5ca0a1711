#!/bin/bash
# The soak: the game in the headless runner under a long script of random keys
# (brassmoth-soak-script) for SECONDS of wall time, its resident memory sampled
# twice a second. It fails on
#   - a sanitizer report, or any exit status but 0;
#   - resident memory at the end of the run more than GROWTH_KB (default 16 MB)
#     above the most it took over the first 60% of the run (by then every
#     screen, sound and glyph has been loaded), in a run of three tours or more
#     (a shorter one is still loading art for the first time);
#   - a broken invariant: a screen number that is none of the game's, a
#     fighter's health outside -1 to 1500, a fighter or the hero off every
#     edge of the screen for more than five samples in a row, the game quitting;
#   - a state with no way forward: a step of the script that the game never
#     let happen (its `until ... within` fails);
#   - a freeze: the run writing nothing to its log for five minutes;
#   - in a soak of five minutes or more, a tick counter that never wrapped;
#   - a screen never reached, or not one whole tour.
# Adventure mode is part of every tour (its hero select loads a picture).
# Every tour ends with a screenshot over the last one. In a soak of a minute
# or more the first tour's recording is replayed, and the game's own window on
# a virtual display, with a random settings file and pad mappings, replays the
# tour's start while F12 is pressed.
# SOAK_START_TICK sets the tick count the game starts at (by default a random
# one, a third of the time 4293767295: 20 minutes before the counter wraps; in
# a soak of five minutes or more the soak run's wraps a third of the way
# through, and the soak fails if it did not).
#   bash tests/soak/soak.sh BUILD_DIR DATA_DIR SECONDS [SEED]
set -u
BUILD=$(cd "$1" && pwd)
DATA=$(cd "$2" && pwd)
WALL=$3
SEED=${4:-$(( ($(date +%s) ^ $$) % 1000000 ))}
GROWTH_KB=${GROWTH_KB:-16384}
runner="$BUILD/brassmoth-headless"
generator="$BUILD/brassmoth-soak-script"
for tool in "$runner" "$generator"; do
    [ -x "$tool" ] || { echo "soak: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# A small quarantine, so the sanitizer's own hold on freed memory settles
# early instead of passing for growth.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
now_ms() { date +%s%3N; }
start_ms=$(now_ms)
failures=0
fail() { echo "soak: FAIL: $*"; failures=$((failures + 1)); }

# 1. Is adventure mode there yet?
cat > "$work/probe.bms" <<'SCRIPT'
hold Return
until title_state == 1 within 10000
release Return
hold Return
until screen == 4 within 3000
release Return
wait 1500
print background
SCRIPT
adventure=""
if "$runner" --data "$DATA" "$work/probe.bms" > "$work/probe.log" 2>&1 &&
    grep -q ' print background=' "$work/probe.log" && ! grep -q ' print background=none$' "$work/probe.log"; then
    adventure="--adventure"
fi

# Checks one run: its exit status, standard error and event log.
check_run() {  # NAME STATUS LOG
    local name=$1 status=$2 log=$3
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$log"; then
        fail "$name: a sanitizer report"
        grep -E -A12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | head -n 30
    fi
    if grep -qE '^[0-9]+ fail ' "$log"; then
        fail "$name: a state with no way forward: $(grep -E '^[0-9]+ fail ' "$log" | head -n 1)"
        grep -E '^[0-9]+ (print|screen)' "$log" | tail -n 6 | sed 's/^/    /'
    elif [ "$status" -ne 0 ]; then
        fail "$name: the runner exited with status $status"
        tail -n 5 "$log" | sed 's/^/    /'
    fi
    awk -v name="$name" '
        BEGIN { split("0 1 2 3 4 5", s); for (i in s) valid[s[i]] = 1 }
        function bad(what) { if (shown++ < 5) print "soak: FAIL: " name ": " what " (at " $1 " ms)"; errors++ }
        function num(x) { return x != "" && x != "?" }
        function off(who, x, y) {
            if (!num(x) || !num(y)) return
            if (x + 0 < -400 || x + 0 > 1024 || y + 0 < -400 || y + 0 > 768) {
                if (++away[who] == 6) bad(who " off every edge of the screen for six samples (x " x ", y " y ")")
            } else away[who] = 0
        }
        $2 == "screen" && $4 == "->" { if (!($5 in valid)) bad("screen " $5); seen[$5] = 1 }
        $2 == "quit" { bad("the game quit") }
        $2 == "print" {
            delete v
            for (i = 3; i <= NF; i++) { k = index($i, "="); v[substr($i, 1, k - 1)] = substr($i, k + 1) }
            if ($3 ~ /^soak_tour_/) tours++
            if (num(v["tick"])) {
                # The tick counter is 32 bits: it wraps round to 0 after 49.7 days.
                if (tick != "" && v["tick"] + 0 < tick + 0) wraps++
                tick = v["tick"]
            }
            sc = v["screen"]
            if (sc != "" && !(sc in valid)) bad("screen " sc)
            if (sc == 3) {
                split("player opponent", f)
                for (j = 1; j <= 2; j++) {
                    h = v[f[j] ".health"]
                    if (num(h) && (h + 0 < -1 || h + 0 > 1500)) bad(f[j] " health " h)
                    off(f[j], v[f[j] ".x"], v[f[j] ".y"])
                }
            } else if (sc == 4 && v["hero_chosen"] == 1) {
                off("hero", v["player.x"], v["player.y"])
            } else { away["player"] = 0; away["opponent"] = 0; away["hero"] = 0 }
        }
        { last = $1 }
        END {
            list = ""
            for (k in seen) list = list " " k
            printf "%s %d %d %s\n", last + 0, tours + 0, wraps + 0, list > "/dev/stderr"
            exit errors > 0
        }' "$log" 2> "$work/$name.summary" || failures=$((failures + 1))
}

# 2. One tour, timed: how fast this build runs the game. It is recorded,
# and in a soak of a minute or more the recording replayed must end in the
# same state (its own checks).
clock=${SOAK_START_TICK:+--start-tick $SOAK_START_TICK}
# A soak under five minutes presses keys in short bursts, one of five minutes
# or more in long ones: the tour is of the same kind as the soak run, so that
# its pace tells the soak run's (a tour of short bursts runs at about two
# thirds of the pace of long ones).
short=""
[ "$WALL" -lt 300 ] && short="--short"
"$generator" "$SEED" 0 $short $adventure $clock > "$work/tour.bms"
t0=$(now_ms)
"$runner" --data "$DATA" --shots "$work" --record "$work/tour.rec.bms" "$work/tour.bms" > "$work/tour.log" 2>&1
status=$?
t1=$(now_ms)
check_run tour "$status" "$work/tour.log"
read -r tour_ms _ _ < "$work/tour.summary"
rate=$(( tour_ms * 10 / ( (t1 - t0) > 0 ? (t1 - t0) : 1 ) ))  # tenths of a virtual ms a wall ms
[ "$rate" -ge 10 ] || rate=10
[ -s "$work/soak_tour.png" ] || fail "the tour took no screenshot"
if [ "$WALL" -ge 60 ]; then
    "$runner" --data "$DATA" --shots "$work" "$work/tour.rec.bms" > "$work/replay.log" 2>&1
    check_run replay $? "$work/replay.log"
fi

# 2b. In a soak of a minute or more, the game's own window (on a virtual
# display) with a random settings file and pad mappings, replaying the start of
# the tour's recording while F12 takes screenshots, until Escape.
surfaces="not in this soak (under a minute)"
if [ "$WALL" -ge 60 ] && [ -x "$BUILD/brassmoth" ] && command -v xvfb-run > /dev/null && command -v xdotool > /dev/null &&
    command -v openbox > /dev/null && command -v xprop > /dev/null; then
    surfaces="settings file, pad mappings, a replay in the window and F12"
    mkdir -p "$work/config/brassmoth" "$work/home" "$work/pictures"
    awk -v seed="$SEED" 'BEGIN {
        srand(seed)
        n = split("[keys]|[display]|[game]|  [keys]|enter = Tab|  up = W|escape = Tab|escape = Escape|a = Left Ctrl|" \
                  "down = Bogus Key|\tleft = A|window = yes|window = maybe|filter = nearest|filter = bicubic|" \
                  "whole_multiples = yes|vsync = no|mirror_colours = yes|; a comment|# another|just words|[sound]|" \
                  "volume = 3|\033[31m = 1|g = Keypad 5", line, "|")
        for (i = 0; i < 40; i++) print line[int(rand() * n) + 1]
        printf ";"; for (i = 0; i < 400; i++) printf "c"; print ""
    }' > "$work/config/brassmoth/brassmoth.ini"
    awk -v seed="$SEED" 'BEGIN { srand(seed); for (i = 0; i < 20000; i++)
        printf "03000000%08x0000000000000000,Pad %d,a:b0,b:b1,platform:%s,\n", int(rand() * 2^31), i, (i % 3 ? "Linux" : "Windows") }' \
        > "$work/config/brassmoth/gamecontrollerdb.txt"
    # About 20 s of the tour: the first 1200 passes, cut there (no end line).
    awk '{ print } /^pass / && ++n == 1200 { exit }' "$work/tour.rec.bms" > "$work/window.bms"
    cat > "$work/window.sh" <<'WINDOW'
set -u
game=$1; data=$2; work=$3
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" SDL_AUDIODRIVER=dummy
# A window manager, so the game's window takes the keyboard.
openbox --sm-disable > "$work/wm.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
# The waits below are for real time, which a loaded machine stretches (the
# replay runs at the window's pace, its 1200 passes 20 s on an idle machine):
# each polls for what it waits for, with a limit far past any load.
for _ in $(seq 1 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" --data "$data" --windowed --replay "$work/window.bms" \
    > "$work/window.out" 2> "$work/window.log" &
pid=$!
win=$(timeout 180 xdotool search --sync --onlyvisible --name '^Brassmoth Engine$' | head -n 1) || true
if [ -z "$win" ]; then echo "no window" >> "$work/window.log"; kill $pid; exit 1; fi
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || true
# F12 every half second for the first 10 s, then the end of the replay waited for.
for i in $(seq 1 1200); do
    grep -q 'has ended; Escape closes the window' "$work/window.log" && break
    kill -0 $pid 2>/dev/null || break
    [ "$i" -le 20 ] && { xdotool key F12 2>/dev/null || true; }
    sleep 0.5
done
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key Escape 2>/dev/null || true
for _ in $(seq 1 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "did not end on Escape" >> "$work/window.log"; kill $pid; }
wait $pid
WINDOW
    xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1280x1024x24" bash "$work/window.sh" "$BUILD/brassmoth" "$DATA" "$work" > /dev/null 2>&1
    status=$?
    check_run window "$status" "$work/window.log"
    grep -q 'has ended; Escape closes the window' "$work/window.log" || fail "the window replay did not end"
    grep -q 'has no end line: it was cut short' "$work/window.log" || fail "the window did not say the replay was cut short"
    grep -q 'brassmoth: screenshot saved to ' "$work/window.log" || fail "F12 took no screenshot in the window"
    grep -q 'brassmoth.ini:[0-9]*: .*; the line is ignored' "$work/window.log" || fail "no bad settings line was told"
fi

# 3. The soak itself: a script for the wall time that is left.
left_ms=$(( WALL * 1000 - ($(now_ms) - start_ms) ))  # after the tour, its replay and the window
[ "$left_ms" -ge 5000 ] || left_ms=5000
minutes=$(( left_ms * rate * 9 / 100 / 60000 ))
[ "$minutes" -ge 1 ] || minutes=1
# A script may take 48 hours of game time; the soak's stays under it.
[ "$minutes" -le 2820 ] || minutes=2820
# A soak of five minutes or more has its tick counter wrap round a third of
# the way through (past the loading of every screen, with the rest of the run
# after it), unless SOAK_START_TICK says where it starts.
soak_clock=$clock
wrap_due=""
if [ "$WALL" -ge 300 ] && [ -z "${SOAK_START_TICK:-}" ]; then
    soak_clock="--start-tick $(( 4294967296 - minutes * 60000 / 3 ))"
    wrap_due=yes
fi
"$generator" $((SEED + 1)) "$minutes" $short $adventure $soak_clock > "$work/soak.bms"
: > "$work/rss.txt"
"$runner" --data "$DATA" --shots "$work" "$work/soak.bms" > "$work/soak.log" 2>&1 &
pid=$!
# A frozen game writes nothing more to its log: five minutes without a line
# is a freeze. A machine loaded more now than during the timed tour only
# stretches the run, so the limit on its whole time is wide.
deadline=$(( $(now_ms) + 6 * left_ms + 300000 ))
log_size=0
grew_ms=$(now_ms)
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$rss" >> "$work/rss.txt"
    size=$(stat -c %s "$work/soak.log" 2>/dev/null || echo 0)
    [ "$size" -ne "$log_size" ] && { log_size=$size; grew_ms=$(now_ms); }
    if [ $(( $(now_ms) - grew_ms )) -gt 300000 ]; then
        fail "the soak run wrote nothing for five minutes: frozen"
        kill "$pid"
        break
    fi
    if [ "$(now_ms)" -gt "$deadline" ]; then
        fail "the soak run did not end in six times its planned time: far slower than the timed tour"
        kill "$pid"
        break
    fi
    sleep 0.2
done
wait "$pid"
status=$?
pid=""
end_ms=$(now_ms)
check_run soak "$status" "$work/soak.log"
read -r soak_ms tours wraps screens < "$work/soak.summary"

for screen in 0 1 2 3 5 ${adventure:+4}; do
    case " $screens " in *" $screen "*) ;; *) fail "screen $screen was never reached" ;; esac
done
[ "${tours:-0}" -ge 1 ] || fail "not one whole tour in the soak run"
start_tick=$(awk '$1 == "start-tick" { print $2; exit }' "$work/soak.bms")
[ -n "$wrap_due" ] && [ "${wraps:-0}" -lt 1 ] && fail "the tick counter never wrapped round (it started at $start_tick)"

# Memory: the highest resident size over the first 60% of the run (every screen,
# the heaviest included, has been shown by then) against the highest over its
# last 20%. Which screen is up moves the size by tens of MB; a leak raises it
# past every screen's own.
read -r first last middle end peak samples < <(awk '
    { r[NR] = $1 }
    END {
        n = NR; if (n == 0) { print 0, 0, 0, 0, 0, 0; exit }
        for (i = 1; i <= int(n * 0.6); i++) if (r[i] > m) m = r[i]
        for (i = int(n * 0.8) + 1; i <= n; i++) if (r[i] > e) e = r[i]
        for (i = 1; i <= n; i++) if (r[i] > p) p = r[i]
        if (m == 0) m = r[n]; if (e == 0) e = r[n]
        print r[1], r[n], m, e, p, n
    }' "$work/rss.txt")
# A run of fewer than three tours is still loading art for the first time in its
# middle (every level and stage once), so its growth says nothing about leaks.
memory_judged=yes
if [ "$samples" -lt 10 ]; then
    fail "only $samples memory samples"
elif [ "${tours:-0}" -lt 3 ]; then
    memory_judged="not judged: only ${tours:-0} tours, still warming up"
elif [ $((end - middle)) -gt "$GROWTH_KB" ]; then
    fail "resident memory grew from at most $((middle / 1024)) MB over the first 60% of the run to $((end / 1024)) MB at its end"
fi

virtual_ms=$(( tour_ms + soak_ms ))
included="not in this build"
[ -n "$adventure" ] && included="included"
printf 'soak: seed %s, %d s of wall time, %d.%02d virtual hours (%d tours), adventure mode %s\n' \
    "$SEED" $(( (end_ms - start_ms) / 1000 )) $(( virtual_ms / 3600000 )) $(( virtual_ms % 3600000 * 100 / 3600000 )) \
    "${tours:-0}" "$included"
printf 'soak: new surfaces: %s\n' "$surfaces"
printf 'soak: the tick counter started at %s and wrapped round %d time(s)\n' "$start_tick" "${wraps:-0}"
printf 'soak: resident memory %d MB at the start, at most %d MB over the first 60%%, %d MB at the end (peak %d MB, %d samples; growth %s)\n' \
    $((first / 1024)) $((middle / 1024)) $((last / 1024)) $((peak / 1024)) "$samples" "$memory_judged"
if [ "$failures" -gt 0 ]; then
    echo "soak: failed (scripts and logs kept in $BUILD/soak-failed/)"
    mkdir -p "$BUILD/soak-failed" && cp "$work"/*.bms "$work"/*.log "$work/rss.txt" "$BUILD/soak-failed/" 2>/dev/null
    exit 1
fi
echo "soak: passed"
