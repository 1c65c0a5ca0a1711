#!/usr/bin/env bash
# The modern feel and recordings: a run of the runner with --modern writes a
# recording that says so before its first pass and replays by the same rules;
# the same recording without that line fails its checks; and a `modern` line
# after the first pass is refused, as the rules cannot change in a run.
# Without it, a whole match against the CPU ends in the very state it did
# before the modern feel was written.
set -u
build=$1
data=$2
runner="$build/brassmoth-headless"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The modern training scenario, told by the option instead of its own line.
grep -v '^modern$' "$source_dir/scenarios/versus_modern.bms" > "$work/run.bms"
(cd "$work" && "$runner" --modern --data "$data" --record rec.bms run.bms > run.log 2>&1)
status=$?
[ $status -eq 0 ] && echo "ok the run with --modern passes and is recorded" || fail "the recorded run exited $status: $(tail -3 "$work/run.log")"

first_pass=$(grep -n -m1 -E '^(pass|frames|wait|tap|until)' "$work/rec.bms" | cut -d: -f1)
modern_line=$(grep -n -m1 '^modern$' "$work/rec.bms" | cut -d: -f1)
[ -n "$modern_line" ] && [ -n "$first_pass" ] && [ "$modern_line" -lt "$first_pass" ] &&
    echo "ok the recording says modern before its first pass" || fail "no modern line before the first pass of the recording"
grep -q '^expect hit_stop == 4$' "$work/rec.bms" || fail "the recording does not keep the script's checks of the hit-stop"

(cd "$work" && "$runner" --data "$data" rec.bms > replay.log 2>&1)
status=$?
[ $status -eq 0 ] && echo "ok the recording replays by its rules without being told" || fail "the replay exited $status: $(grep fail "$work/replay.log" | head -2)"

grep -v '^modern$' "$work/rec.bms" > "$work/without.bms"
(cd "$work" && "$runner" --data "$data" without.bms > without.log 2>&1)
status=$?
[ $status -eq 1 ] && grep -q ' fail ' "$work/without.log" && echo "ok without its modern line the recording fails its checks" ||
    fail "the recording without its modern line exited $status"

printf 'frames 1\nmodern\n' > "$work/late.bms"
(cd "$work" && "$runner" --data "$data" late.bms > late.log 2>&1)
status=$?
[ $status -eq 2 ] && grep -q 'modern must come before the first pass' "$work/late.log" &&
    echo "ok a modern line after the first pass is refused" || fail "a late modern line exited $status"

# The whole match of versus_match.bms, modern feel off: its checksum at the end
# is the one the game gave before the modern feel existed (taken with the build
# of f773b5a). A change of versus's rules or data on purpose takes it again.
MATCH_CHECKSUM=b7e203dab846eed1
{ cat "$source_dir/scenarios/versus_match.bms"; echo "expect match_checksum == $MATCH_CHECKSUM"; } > "$work/match.bms"
(cd "$work" && "$runner" --data "$data" match.bms > match.log 2>&1)
status=$?
[ $status -eq 0 ] && echo "ok without the modern feel a match ends with the checksum it always had" ||
    fail "the match without the modern feel exited $status: $(grep fail "$work/match.log" | head -2)"

exit $((failures > 0))
