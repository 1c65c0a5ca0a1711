#!/bin/bash
# Runs every libFuzzer harness of a fuzz build for SECONDS each, all at once,
# starting from its seed corpus in tests/fuzz/corpus/NAME. New inputs go to
# BUILD/fuzz-corpus/NAME (the seed corpus is left as it is); an input that
# breaks something is written to BUILD/fuzz-findings/ and fails the run. A
# single allocation over 512 MB, 1 GB resident or 10 s on one input count as
# findings too.
#   bash tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS
set -u
BUILD=$(cd "$1" && pwd)
SECONDS_EACH=${2:-60}
SEEDS="$(cd "$(dirname "$0")" && pwd)/corpus"
mkdir -p "$BUILD/fuzz-findings" "$BUILD/fuzz-logs"

names=()
for seeds in "$SEEDS"/*/; do
    name=$(basename "$seeds")
    [ -x "$BUILD/fuzz/fuzz_$name" ] || { echo "fuzz: $BUILD/fuzz/fuzz_$name is missing"; exit 1; }
    names+=("$name")
done
[ "${#names[@]}" -gt 0 ] || { echo "fuzz: no seed corpora in $SEEDS"; exit 1; }

echo "fuzz: ${#names[@]} harnesses, $SECONDS_EACH s each"
pids=()
for name in "${names[@]}"; do
    mkdir -p "$BUILD/fuzz-corpus/$name"
    "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 \
        -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-findings/$name-" \
        "$BUILD/fuzz-corpus/$name" "$SEEDS/$name" > "$BUILD/fuzz-logs/$name.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    wait "${pids[$i]}"
    status=$?
    log="$BUILD/fuzz-logs/$name.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
        printf 'fuzz: %-12s %10s executions (%s a second), no finding\n' "$name" "${runs:-?}" "${rate:-?}"
    else
        failed=1
        printf 'fuzz: %-12s FINDING (exit %s) after %s executions; see %s\n' "$name" "$status" "${runs:-?}" "$log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|broken promise|.*runtime error)' "$log" | head -n 5 | sed 's/^/    /'
        ls "$BUILD/fuzz-findings/$name-"* 2>/dev/null | sed 's/^/    input: /'
    fi
done
exit $failed
