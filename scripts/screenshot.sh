#!/usr/bin/env bash
# Retakes the README's picture of a session window on the demo world: a private Xvfb display, the
# demo server, the desktop app, a log-in typed with xdotool, and a screenshot of the display.
# Usage: scripts/screenshot.sh [OUT.png] (default docs/session-window.png). Needs a dev build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/session-window.png}
command -v xdotool >/dev/null || apt-get install -y -qq xdotool >/dev/null
cmake --build --preset dev --target quorlan quorlan-demo-server quorlan-screenshot >/dev/null

display=:$((100 + RANDOM % 100))
port=$((4100 + RANDOM % 800))
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 960x660x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
./build/dev/tools/demo-server/quorlan-demo-server --port "$port" >/dev/null 2>&1 &
pids+=($!)
sed "s#127.0.0.1:4000#127.0.0.1:$port#" examples/demo.world >"$work/Demo.world"
sleep 1
XDG_CONFIG_HOME=$work ./build/dev/src/app/quorlan "$work/Demo.world" >/dev/null 2>&1 &
pids+=($!)

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Demo' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.2
done
[[ -n $window ]] || { echo "screenshot.sh: the session window did not appear" >&2; exit 1; }
xdotool windowmove "$window" 0 0 windowsize "$window" 960 660 windowfocus --sync "$window"
sleep 3
for command in Traveller secret look colors; do
    xdotool type --delay 40 "$command"
    xdotool key Return
    sleep 1
done
sleep 2
mkdir -p "$(dirname "$out")"
./build/dev/tools/screenshot/quorlan-screenshot "$out"
echo "screenshot.sh: wrote $out"
