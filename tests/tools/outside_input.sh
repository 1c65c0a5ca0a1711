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
printf '# brassmoth recording\nstart-tick 100\npass 16\ntake quit\npass 16\n' > quit.bms
# The game on the replay; its status in $status, its standard error in err.txt.
game() { timeout 60 "$GAME" --data "$DATA" "$@" > out.txt 2> err.txt; status=$?; }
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

[ "$fail" -eq 0 ] && echo "outside input: ok"
exit $fail
