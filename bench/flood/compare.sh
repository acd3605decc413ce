#!/usr/bin/env bash
# Quorlan's headless client beside TinTin++ on the shared flood, taken alternately
# (A B A B ...) so that drift in machine speed hits both alike.
#
#   bench/flood/compare.sh N [--plain] [other run_client.py options, e.g. --split]
#
# For each K in $KS (default "1 100"): bench.py --runs $RUNS (default 3) alternating
# bench/flood/run.sh and run_tintin.sh, ANSI colour unless --plain. The summary lines go to
# $OUT (default /tmp/quorlan-flood-compare-N.jsonl); the Markdown table is printed at the end.
# Environment as for run.sh (QUORLAN_CLI, ...) and run_tintin.sh (TT, TT_MODE, ...).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
SHARED=${FLOOD_BENCH:-/work/shared/bench}
RUNS=${RUNS:-3}
KS=${KS:-1 100}

if [[ $# -lt 1 ]]; then
    echo "usage: $0 N [--plain] [other run_client.py options]" >&2
    exit 2
fi
N=$1
shift
colour=(--ansi)
rest=()
for arg in "$@"; do
    if [[ $arg == --plain ]]; then colour=(); else rest+=("$arg"); fi
done
style=$([[ ${#colour[@]} -gt 0 ]] && echo ansi || echo plain)
OUT=${OUT:-/tmp/quorlan-flood-compare-$N.jsonl}
: > "$OUT"

status=0
for K in $KS; do
    python3 "$SHARED/bench.py" --runs "$RUNS" \
        --label "quorlan K=$K $style" --label "tintin++ K=$K $style" -- \
        "$HERE/run.sh" "$N" "$K" "${colour[@]}" "${rest[@]}" --- \
        "$SHARED/run_tintin.sh" "$N" "$K" "${colour[@]}" "${rest[@]}" >> "$OUT" || status=1
done
python3 "$SHARED/bench.py" --table "$OUT"
exit $status
