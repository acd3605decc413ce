#!/usr/bin/env bash
# Installs what is missing, builds Quorlan and runs it on the bundled demo world: the demo server
# in the background on 127.0.0.1:4000, and the desktop app's session window when there is a
# display; without one, the headless client on this terminal (type commands; Ctrl-C leaves).
# The demo asks for a name and any password; "help" lists the rest, "quit" ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
./build/dev/src/cli/quorlan-cli check examples/demo.world

source scripts/demo_server.sh
server_log=$(mktemp)
demo_server_pid=""
stop_server() {
    if [[ -n $demo_server_pid ]]; then
        kill "$demo_server_pid" 2>/dev/null || true
        wait "$demo_server_pid" 2>/dev/null || true
    fi
    rm -f "$server_log"
}
trap stop_server EXIT
start_demo_server ./build/dev/tools/demo-server/quorlan-demo-server 4000 "$server_log"

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    ./build/dev/src/app/quorlan examples/demo.world
else
    echo "demo.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the headless client runs here"
    ./build/dev/src/cli/quorlan-cli connect examples/demo.world
fi
