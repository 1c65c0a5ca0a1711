#!/bin/bash
# The real game's command line and settings file, as a player meets them:
# --help and --version; unknown options, stray arguments and a --data without
# the game's data refused with exit status 2 before any window opens; the data
# folder found through --data, BRASSMOTH_DATA, the working directory, in that
# order; --write-settings writing the usual settings once and never replacing
# a file; and, with the offscreen driver, a settings file's bad lines told once
# each with their numbers while the game runs on.
#   bash game_command_line.sh BUILD_DIR DATA_DIR FIXTURES_DIR
set -u
GAME="$(cd "$1" && pwd)/brassmoth"
DATA="$(cd "$2" && pwd)"
fail=0
problem() { echo "FAIL: $*"; fail=1; }
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/home" "$work/runtime"
cd "$work/empty" || exit 1
# No display: nothing here may need one.
game() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u BRASSMOTH_DATA -u XDG_CONFIG_HOME HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/runtime" "$@"
}

# --help and --version.
game "$GAME" --help > out.txt 2> err.txt
[ $? -eq 0 ] || problem "--help should exit 0"
for option in --data --windowed --fullscreen --mirror-colours --write-settings --version; do
    grep -q -- "$option" out.txt || problem "--help does not mention $option"
done
grep -q "settings file    $work/home/.config/brassmoth/brassmoth.ini (not there" out.txt || problem "--help does not name the settings file"
game "$GAME" --version > out.txt 2> err.txt
grep -qx 'brassmoth [0-9][0-9.]*' out.txt || problem "--version printed: $(cat out.txt)"

# Refused, with exit status 2 and a message that names what is wrong.
refused() {
    local expected=$1; shift
    game "$GAME" "$@" > out.txt 2> err.txt
    local status=$?
    [ $status -eq 2 ] || problem "'$*' should exit 2, got $status"
    grep -qF "brassmoth: $expected" err.txt || { problem "'$*': expected '$expected' on stderr"; cat err.txt; }
    ! grep -q 'no display' err.txt || problem "'$*' looked for a display before refusing"
}
refused "unknown or ambiguous option --fast" --fast
refused "unknown option -z" -z
refused "unexpected argument adventure" adventure
refused "the option --data needs a value" --data
refused "no game data in $work/empty (given with --data)" --data "$work/empty"
refused "no game data in $work/missing (given with --data)" --windowed --data "$work/missing"

# Where the data folder is found.
data_folder() { sed -n 's/^  data folder *//p' out.txt; }
game "$GAME" --data "$DATA" --help > out.txt
[ "$(data_folder)" = "$DATA" ] || problem "--data: the data folder is $(data_folder)"
game env BRASSMOTH_DATA="$DATA" "$GAME" --help > out.txt
[ "$(data_folder)" = "$DATA" ] || problem "BRASSMOTH_DATA: the data folder is $(data_folder)"
(cd "$DATA" && game "$GAME" --help > "$work/empty/out.txt")
[ "$(data_folder)" = "$DATA" ] || problem "working directory: the data folder is $(data_folder)"
mkdir -p "$work/other/art" && : > "$work/other/art/title.bmp"
game env BRASSMOTH_DATA="$work/other" "$GAME" --data "$DATA" --help > out.txt
[ "$(data_folder)" = "$DATA" ] || problem "--data should win over BRASSMOTH_DATA"
(cd "$DATA" && game env BRASSMOTH_DATA="$work/other" "$GAME" --help > "$work/empty/out.txt")
[ "$(data_folder)" = "$work/other" ] || problem "BRASSMOTH_DATA should win over the working directory"

# --write-settings: once, then never over the file.
settings="$work/home/.config/brassmoth/brassmoth.ini"
game "$GAME" --write-settings > out.txt 2> err.txt
[ $? -eq 0 ] || problem "--write-settings should exit 0"
grep -qF "wrote the usual settings to $settings" err.txt || problem "--write-settings does not say where"
grep -q '^\[keys\]' "$settings" && grep -q '^vsync = yes' "$settings" || problem "the written settings lack their sections"
echo "; mine" >> "$settings"
cp "$settings" kept.ini
game "$GAME" --write-settings > out.txt 2> err.txt
[ $? -eq 1 ] || problem "a second --write-settings should exit 1"
grep -q "already there" err.txt || problem "a second --write-settings does not say the file is there"
cmp -s "$settings" kept.ini || problem "a second --write-settings changed the file"
game env XDG_CONFIG_HOME="$work/xdg" "$GAME" --write-settings 2> err.txt
[ -f "$work/xdg/brassmoth/brassmoth.ini" ] || problem "--write-settings did not use XDG_CONFIG_HOME"

# The game running with a settings file: the written one says nothing, bad lines once each.
# In the sanitizer build, the offscreen driver's own libraries leave a few KB
# unfreed at exit, which would turn the exit status into the leak checker's.
run_briefly() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u DISPLAY -u WAYLAND_DISPLAY -u BRASSMOTH_DATA -u XDG_CONFIG_HOME HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/runtime" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$GAME" --data "$DATA" > out.txt 2> err.txt &
    pid=$!
    sleep 2
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid"
        wait "$pid"
        [ $? -eq 0 ] || problem "the game did not end cleanly on SIGTERM"
    else
        wait "$pid"
        problem "the game stopped by itself (exit $?)"
    fi
    pid=""
}
run_briefly
[ ! -s err.txt ] || { problem "the written settings made the game say something"; cat err.txt; }
printf '[keys]\nenter = Tab\nup = Nokey\n[display]\nwindow = perhaps\nsize = 3\n[keys]\nleft = Keypad 4\njust words\n' > "$settings"
run_briefly
expect_line() {
    [ "$(grep -cF "brassmoth: $settings:$1: $2" err.txt)" = 1 ] || problem "line $1 ($2) not told once"
}
expect_line 3 '"Nokey" is not a key name SDL knows'
expect_line 5 'window is yes or no, not "perhaps"'
expect_line 6 'unknown setting size in [display]'
expect_line 9 'not a setting: a setting reads NAME = VALUE'
[ "$(wc -l < err.txt)" -eq 4 ] || problem "expected 4 lines on stderr"
[ "$(grep -c '; the line is ignored$' err.txt)" -eq 4 ] || problem "each line should say it is ignored"
[ "$fail" -eq 0 ] || cat err.txt

[ "$fail" -eq 0 ] && echo "game command line: ok"
exit $fail
