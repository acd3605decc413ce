#!/usr/bin/env bash
# Runs every fuzzer of a build folder for a number of seconds each, seeded with the bundled
# world documents and test fixtures: run.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
seconds=$2

# Allocation stack traces and fills cost more than half the speed and find nothing extra here.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=8}

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp examples/*.world tests/fixtures/*.world "$corpus"/ 2>/dev/null || true

log=$(mktemp)
trap 'rm -rf "$corpus" "$log"' EXIT

for fuzzer in "$build_dir"/fuzz/*_fuzzer; do
    echo "-- $(basename "$fuzzer") for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$(basename "$fuzzer") failed" >&2
        exit 1
    fi
    grep -E 'stat::number_of_executed_units' "$log"
done
