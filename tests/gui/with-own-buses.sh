#!/usr/bin/env bash
# Runs a Python test script with a session bus and an accessibility bus of its own, so it hears
# only the app it starts. Needs an X display (run-under-xvfb.sh gives one).
# Usage: with-own-buses.sh SCRIPT.py [ARGUMENTS...]
set -euo pipefail
if [[ -z ${QUORLAN_OWN_BUSES:-} ]]; then
    export QUORLAN_OWN_BUSES=1
    exec dbus-run-session -- "$0" "$@"
fi
# D-Bus starts the accessibility bus (at-spi2-core's launcher) on this first call, and ends it with
# the session.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
script=$1
shift
# Debian's Python, which has pyatspi, whatever python3 comes first on PATH.
/usr/bin/python3 "$(dirname "$0")/$script" "$@"
