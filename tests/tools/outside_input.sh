#!/bin/bash
# What the game and the runner take from outside (the environment, the
# settings file, recordings, scripts, the files named on the command line)
# never crashes them, never writes where it should not, and is never shown raw
# on the terminal. Each case is a tiny fixture made here.
#   bash outside_input.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
BUILD="$(cd "$1" && pwd)"
GAME="$BUILD/brassmoth"
RUNNER="$BUILD/brassmoth-headless"
DATA="$(cd "$2" && pwd)"
fail=0
problem() { echo "FAIL: $*"; fail=1; }
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
mkdir -p home
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_PICTURES_DIR

# A replay that quits at once: the real game starts, reads its settings and ends.
printf '# brassmoth recording\nstart-tick 100\npass 16\ntake quit\npass 16\nend\n' > quit.bms
# The game on the replay; its status in $status, its standard error in err.txt.
# In a sanitizer build the display's own system libraries leave a few bytes
# behind at exit; the game's own leaks are checked by every headless run.
game() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 "$GAME" --data "$DATA" "$@" > out.txt 2> err.txt
    status=$?
}
# An escape byte on standard error or output.
raw_escape() { grep -q "$(printf '\033')" "$@"; }

# 1. A settings folder that cannot be looked at is a message, never an abort.
ln -s loop_b loop_a
ln -s loop_a loop_b
mkdir locked && chmod 000 locked
long="$work/$(printf 'x%.0s' $(seq 1 300))"
for config in "$work/loop_a" "$long" "$work/locked/inside"; do
    XDG_CONFIG_HOME="$config" timeout 30 "$GAME" --help > out.txt 2> err.txt
    status=$?
    [ "$status" -eq 0 ] || problem "--help with XDG_CONFIG_HOME=${config:0:60}...: exit $status, not 0: $(head -c 300 err.txt)"
    grep -q '^  settings file ' out.txt || problem "--help with XDG_CONFIG_HOME=${config:0:60}... names no settings file"
    XDG_CONFIG_HOME="$config" game --replay quit.bms
    [ "$status" -eq 0 ] || problem "a start with XDG_CONFIG_HOME=${config:0:60}...: exit $status: $(head -c 300 err.txt)"
done
XDG_CONFIG_HOME="$work/loop_a" timeout 30 "$GAME" --help > out.txt 2>&1
grep -q 'cannot be looked at' out.txt || problem "--help should say the settings file cannot be looked at: $(cat out.txt | tail -4)"
XDG_CONFIG_HOME="$work/loop_a" game --replay quit.bms
grep -q 'settings file .* not read: ' err.txt || problem "a start should say the settings file was not read: $(cat err.txt)"

# 10. A file's bytes in a message are quoted, never sent to the terminal.
mkdir -p cfg/brassmoth
printf '[keys]\nenter = \033]0;owned\007\033[2J\n\033[31m = 1\n' > cfg/brassmoth/brassmoth.ini
XDG_CONFIG_HOME="$work/cfg" game --replay quit.bms
grep -q 'not a key name' err.txt || problem "the bad key name should be told: $(cat -v err.txt)"
raw_escape err.txt && problem "a settings file's escape bytes reached the terminal: $(cat -v err.txt)"
printf 'tap Return\n\033]2;owned\007 1\n' > escapes.bms
"$RUNNER" --data "$DATA" escapes.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 2 ] || problem "a script with an unknown command: exit $status, not 2"
grep -q 'unknown command' err.txt || problem "the unknown command should be told: $(cat -v err.txt)"
raw_escape out.txt err.txt && problem "a script's escape bytes reached the terminal: $(cat -v err.txt)"
printf 'expect screen == \033[2J\n' > expect.bms
"$RUNNER" --data "$DATA" expect.bms > out.txt 2> err.txt
grep -q ' fail 1: ' out.txt || problem "the failed expect should be told: $(cat -v out.txt)"
raw_escape out.txt err.txt && problem "an expect line's escape bytes reached the terminal: $(cat -v out.txt)"
"$GAME" --replay "$(printf 'no\033[2Jsuch.bms')" > out.txt 2> err.txt
raw_escape out.txt err.txt && problem "a file name's escape bytes reached the terminal: $(cat -v err.txt)"

# 2. An endless input is refused at the size limit, exit 2, and nothing is held past it.
for input in /dev/zero -; do
    if [ "$input" = - ]; then
        yes 'pass 16' | timeout 60 "$RUNNER" --data "$DATA" - > out.txt 2> err.txt
        status=${PIPESTATUS[1]}
    else
        timeout 60 "$RUNNER" --data "$DATA" "$input" > out.txt 2> err.txt
        status=$?
    fi
    [ "$status" -eq 2 ] || problem "brassmoth-headless $input: exit $status, not 2"
    grep -q 'larger than 64 MB' err.txt || problem "brassmoth-headless $input should say it is too large: $(head -c 300 err.txt)"
done
truncate -s 100M big.bms
game --replay big.bms
[ "$status" -eq 2 ] || problem "--replay of 100 MB: exit $status, not 2"
grep -q 'larger than 64 MB' err.txt || problem "--replay of 100 MB should say it is too large: $(head -c 300 err.txt)"
# A script's game time is capped: a billion minute-long passes end at the cap, exit 2.
printf 'frame-ms 60000\nframes 1000000000\n' > forever.bms
timeout 120 "$RUNNER" --data "$DATA" forever.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 2 ] || problem "a script past the cap on game time: exit $status, not 2"
grep -q 'fail: the script runs past 48 hours of game time' out.txt || problem "the cap should be told: $(tail -n 2 out.txt)"

# 3. A recording's shots go only into the folder for shots, never over what is not a shot.
echo "my notes" > notes.txt
mkdir -p shots/sub
for name in ../notes.txt /tmp/x.png "$work/notes.txt" notes.txt sub/../../notes.png; do
    printf '%s\nstart-tick 100\npass 16\nshot %s\nend\n' '# brassmoth recording' "$name" > shot.bms
    (cd shots && "$RUNNER" --data "$DATA" ../shot.bms > ../out.txt 2> ../err.txt)
    status=$?
    [ "$status" -eq 2 ] || problem "a recording's shot $name: exit $status, not 2"
    grep -q "shot.bms:4: shot " err.txt || problem "the shot $name should be refused with its line: $(cat err.txt)"
done
printf '%s\nstart-tick 100\npass 16\nshot notes.png\nshot sub/fine.png\nend\n' '# brassmoth recording' > shot.bms
cp notes.txt shots/notes.png
"$RUNNER" --data "$DATA" --shots shots shot.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 1 ] || problem "a shot over a file that is not a shot: exit $status, not 1"
grep -q 'fail 4: shot notes.png (.*is there and is not a picture the game wrote; it is kept)' out.txt ||
    problem "the shot over notes.png should be told: $(cat out.txt)"
cmp -s notes.txt shots/notes.png || problem "a shot wrote over a file that was not one"
[ "$(cat notes.txt)" = "my notes" ] || problem "notes.txt changed"
rm shots/notes.png
ln -s ../notes.txt shots/notes.png
"$RUNNER" --data "$DATA" --shots shots shot.bms > out.txt 2> err.txt
[ "$(cat notes.txt)" = "my notes" ] || problem "a shot wrote through a link"
rm shots/notes.png
"$RUNNER" --data "$DATA" --shots shots shot.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 0 ] || problem "shots into the folder for shots: exit $status: $(cat out.txt)"
[ "$(identify -format '%wx%h' shots/notes.png 2>/dev/null)" = 1024x768 ] || problem "no shot in shots/notes.png"
[ -f shots/sub/fine.png ] || problem "no shot in shots/sub/fine.png"
"$RUNNER" --data "$DATA" --shots shots shot.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 0 ] || problem "a shot over an earlier shot: exit $status: $(cat out.txt)"

# 13, 15. A recording never goes over what the run reads, nor through a link to nothing.
printf '%s\nstart-tick 100\npass 16\npass 16\ntake quit\npass 16\nend\n' '# brassmoth recording' > bug.bms
cp bug.bms bug.orig
ln -s bug.bms bug.link
ln -s nowhere/made.bms dangling.bms
for record in bug.bms bug.link; do
    game --replay bug.bms --record "$record"
    [ "$status" -eq 2 ] || problem "--replay bug.bms --record $record: exit $status, not 2"
    grep -q 'it is the file being replayed' err.txt || problem "--record $record: $(cat err.txt)"
    "$RUNNER" --data "$DATA" --record "$record" bug.bms > out.txt 2> err.txt
    status=$?
    [ "$status" -eq 2 ] || problem "brassmoth-headless --record $record bug.bms: exit $status, not 2"
done
cmp -s bug.bms bug.orig || problem "the replayed recording was written over"
game --replay bug.bms --record dangling.bms
[ "$status" -eq 2 ] || problem "--record through a link to nothing: exit $status, not 2"
"$RUNNER" --data "$DATA" --record dangling.bms bug.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 2 ] || problem "brassmoth-headless --record through a link to nothing: exit $status, not 2"
[ -e nowhere ] && problem "a record through a dangling link made its target"

# A recording cut short replays what it has and says so: exit 1 in the runner.
head -c -2 bug.bms > cut.bms  # cut inside its end line
"$RUNNER" --data "$DATA" cut.bms > out.txt 2> err.txt
status=$?
[ "$status" -eq 1 ] || problem "a recording cut short: exit $status, not 1"
grep -q 'has no end line: the recording was cut short' err.txt || problem "the cut should be told: $(cat err.txt)"
game --replay cut.bms
grep -q 'has no end line: it was cut short' err.txt || problem "the window should tell the cut: $(cat err.txt)"

[ "$fail" -eq 0 ] && echo "outside input: ok"
exit $fail
