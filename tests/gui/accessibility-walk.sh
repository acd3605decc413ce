#!/usr/bin/env bash
# Runs accessibility_walk.py with a session bus and an accessibility bus of its own, so it hears
# only the app it starts. Needs an X display (run-under-xvfb.sh gives one).
# Usage: accessibility-walk.sh --app PATH --report PATH
set -euo pipefail
if [[ -z ${QUORLAN_OWN_BUSES:-} ]]; then
    export QUORLAN_OWN_BUSES=1
    exec dbus-run-session -- "$0" "$@"
fi
# D-Bus starts the accessibility bus (at-spi2-core's launcher) on this first call, and ends it with
# the session.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
# Debian's Python, which has pyatspi, whatever python3 comes first on PATH.
/usr/bin/python3 "$(dirname "$0")/accessibility_walk.py" "$@"
