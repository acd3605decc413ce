#!/usr/bin/env bash
# Retakes the README's pictures on the demo world: a private Xvfb display, the demo server, the
# desktop app, a log-in typed with xdotool, then the session window, its world's events window and
# the world picker, each opened from the menus by keyboard and taken on its own.
# Usage: scripts/screenshot.sh [FOLDER] (default docs). Needs a dev build.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-docs}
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
# A runtime folder of its own, so a Quorlan already running is not handed the file instead.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work ./build/dev/src/app/quorlan "$work/Demo.world" >"$work/app.log" 2>&1 &
pids+=($!)

# The window whose title matches, once it is there.
awaitWindow() {
    local found=""
    for _ in $(seq 100); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -1) && [[ -n $found ]] && break
        sleep 0.2
    done
    [[ -n $found ]] || { echo "screenshot.sh: no window titled $1 appeared" >&2; cat "$work/app.log" >&2; exit 1; }
    echo "$found"
}

# There is no window manager: the window is put in the corner, raised and given the keyboard.
# `take WINDOW WIDTH HEIGHT NAME` saves that corner as FOLDER/NAME.png.
place() {
    xdotool windowmove "$1" 0 0 windowsize "$1" "$2" "$3" windowraise "$1" windowfocus --sync "$1"
}
take() {
    place "$1" "$2" "$3"
    sleep 2
    ./build/dev/tools/screenshot/quorlan-screenshot "$folder/$4.png" 0 0 "$2" "$3"
    echo "screenshot.sh: wrote $folder/$4.png"
}

mkdir -p "$folder"
session=$(awaitWindow '^Demo')
place "$session" 960 660
sleep 3
for command in Traveller secret look colors; do
    xdotool type --delay 40 "$command"
    xdotool key Return
    sleep 1
done
take "$session" 960 660 session-window

xdotool key alt+w e
events=$(awaitWindow '^Demo.* Events')
place "$events" 900 560
xdotool key Down
take "$events" 900 560 events-window

place "$session" 960 660
xdotool key alt+n w
picker=$(awaitWindow '^World Picker')
take "$picker" 560 380 world-picker
