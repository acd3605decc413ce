#!/usr/bin/env bash
# Runs every fuzzer of a build folder for a number of seconds each, each from its seeds
# (fuzz/seeds/NAME/, and the bundled world documents for the document fuzzer):
#   run.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
seconds=$2

# Allocation stack traces and fills halve the speed; a crash found is re-run with full reports.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=8}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for fuzzer in "$build_dir"/fuzz/*_fuzzer; do
    name=$(basename "$fuzzer")
    corpus="$work/$name"
    mkdir -p "$corpus"
    if [[ -d fuzz/seeds/$name ]]; then
        cp fuzz/seeds/"$name"/* "$corpus"/
    fi
    if [[ $name == world_document_fuzzer ]]; then
        cp examples/*.world tests/fixtures/*.world "$corpus"/
    fi

    echo "-- $name for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"$work/log" 2>&1; then
        tail -n 60 "$work/log"
        echo "$name failed" >&2
        exit 1
    fi
    grep -E 'stat::number_of_executed_units' "$work/log"
done
