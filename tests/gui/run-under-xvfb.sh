#!/usr/bin/env bash
# Runs a GUI test program on the display it was given, or on a private Xvfb display when there is
# none. Software rendering: there is no GPU under Xvfb.
set -euo pipefail
export QT_QPA_PLATFORM=xcb
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
export QT_QUICK_BACKEND=software
if [[ -n ${DISPLAY:-} ]]; then
    exec "$@"
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"
