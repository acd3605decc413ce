#!/usr/bin/env bash
# Installs what is missing, builds Quorlan and runs it on the bundled demo world.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
./build/dev/src/cli/quorlan-cli check examples/demo.world
