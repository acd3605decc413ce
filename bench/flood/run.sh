#!/usr/bin/env bash
# One flood run of the headless client against the shared flood server.
#
#   bench/flood/run.sh N K [--ansi] [--split] [other run_client.py options]
#
# Writes a world with K output triggers (bench/flood/make_world.py: K-1 never-matching
# regular expressions and the marker trigger that replies "done") for the server's port, runs
# `quorlan-cli connect WORLD` on it with stdout to /dev/null, and prints run_client.py's JSON
# line (lines/s, MB/s, peak RSS, CPU time of the client alone).
#
# Environment:
#   QUORLAN_CLI     the client (default: build/dev/src/cli/quorlan-cli of this checkout)
#   QUORLAN_STDIN   open (default): stdin is a FIFO opened read-write, so it never reaches end
#                   of file and the session lasts until the server closes;
#                   null: stdin is /dev/null
#   QUORLAN_PREFS   a preferences file passed as --prefs; without it the client runs with an
#                   empty private XDG config folder, so no universal triggers join in
#   QUORLAN_ARGS    extra client options, e.g. --html
#   MAKE_WORLD_ARGS extra make_world.py options, e.g. --ignore-case
#   FLOOD_BENCH     the shared benchmark folder (default /work/shared/bench)
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
CLI=${QUORLAN_CLI:-$ROOT/build/dev/src/cli/quorlan-cli}
SHARED=${FLOOD_BENCH:-/work/shared/bench}
STDIN_MODE=${QUORLAN_STDIN:-open}

if [[ $# -lt 2 ]]; then
    echo "usage: $0 N K [--ansi] [--split] [other run_client.py options]" >&2
    exit 2
fi
N=$1 K=$2
shift 2
[[ -x $CLI ]] || { echo "quorlan-cli not found at $CLI (set QUORLAN_CLI)" >&2; exit 2; }
(( K >= 1 )) || { echo "K must be >= 1" >&2; exit 2; }

dir=$(mktemp -d /tmp/quorlan-flood.XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/config"

case $STDIN_MODE in
    open) mkfifo "$dir/stdin"; stdin_redirect="0<>'$dir/stdin'" ;;
    null) stdin_redirect="0</dev/null" ;;
    *) echo "unknown QUORLAN_STDIN=$STDIN_MODE (open|null)" >&2; exit 2 ;;
esac
prefs=""
[[ -n ${QUORLAN_PREFS:-} ]] && prefs="--prefs '$QUORLAN_PREFS'"

# The world needs the server's port, known only once run_client.py has started the server, so
# it is written inside the client command; /usr/bin/time then measures the client alone.
client="python3 '$HERE/make_world.py' --triggers-py '$SHARED/triggers.py' ${MAKE_WORLD_ARGS:-} 127.0.0.1 {port} $K -o '$dir/flood.world' \
 && XDG_CONFIG_HOME='$dir/config' exec /usr/bin/time -v -o {timefile} \
    '$CLI' connect '$dir/flood.world' $prefs ${QUORLAN_ARGS:-} $stdin_redirect"

version=$(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo "?")
python3 "$SHARED/run_client.py" --lines "$N" --label "quorlan-cli $version" \
    --tag "actions=$K" --tag "mode=headless" --tag "stdin=$STDIN_MODE" --tag "args=${QUORLAN_ARGS:-}" "$@" -- sh -c "$client"
