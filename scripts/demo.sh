#!/usr/bin/env bash
# Installs what is missing, builds Quorlan and runs it on the bundled demo world: the demo server
# in the background on 127.0.0.1:4000, and the headless client on this terminal. Type commands
# (the demo asks for a name and any password; "help" lists the rest, "quit" ends); Ctrl-C leaves.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
./build/dev/src/cli/quorlan-cli check examples/demo.world

server_log=$(mktemp)
./build/dev/tools/demo-server/quorlan-demo-server --port 4000 >"$server_log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -f "$server_log"' EXIT

# The server says so once it listens; a server that stopped instead (the port is taken) says why.
for _ in $(seq 100); do
    grep -q 'listening on' "$server_log" && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        cat "$server_log" >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q 'listening on' "$server_log"; then
    echo "demo.sh: the demo server did not start listening" >&2
    exit 1
fi

./build/dev/src/cli/quorlan-cli connect examples/demo.world
