#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: run-fuzz.sh FUZZER SEED_DIR SECONDS [FORKS]
# Runs the fuzzer from the seeds (new inputs go to a corpus beside the fuzzer, never into the
# seeds), prints its execution count and coverage, and fails with the input of any fault.
set -euo pipefail
fuzzer=$1
seeds=$2
seconds=$3
forks=${4:-0}
dir=$(dirname "$fuzzer")
# gvdecor_fuzz keeps corpus/, artifacts/ and fuzz.log; gvdecor_fuzz_NAME has its own, ending -NAME.
name=$(basename "$fuzzer")
suffix=${name#gvdecor_fuzz}
suffix=${suffix/_/-}
corpus="$dir/corpus$suffix"
artifacts="$dir/artifacts$suffix"
log="$dir/fuzz$suffix.log"
mkdir -p "$corpus" "$artifacts"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

args=(-timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/")
# No time: every seed runs once and nothing new is tried.
if [ "$seconds" -gt 0 ]; then
    args+=(-max_total_time="$seconds")
else
    args+=(-runs=0)
fi
[ "$forks" -gt 0 ] && args+=(-fork="$forks")

if [ "$seconds" -gt 0 ]; then
    echo "fuzz: $seconds s from $(ls "$seeds" | wc -l) seeds; log in $log"
else
    echo "fuzz: replaying $(ls "$seeds" | wc -l) seeds; log in $log"
fi
status=0
"$fuzzer" "${args[@]}" "$corpus" "$seeds" > "$log" 2>&1 || status=$?

# libFuzzer's own figures: the last status line, and the final counters.
grep -E '^#[0-9]+.*cov:' "$log" | tail -n 1 || true
grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$log" || true
echo "fuzz: corpus now $(ls "$corpus" | wc -l) inputs"
if [ "$status" -ne 0 ]; then
    grep -E 'invariant broken|ERROR: |runtime error|last operations' -A 20 "$log" | head -n 60 || true
    echo "fuzz: found a fault (exit $status); the input is in $artifacts:"
    ls -t "$artifacts" | head -n 3
    echo "replay it with: $fuzzer <input> (GVDECOR_FUZZ_TRACE=1 prints every operation)"
    exit "$status"
fi
