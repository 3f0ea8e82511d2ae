#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the bundled sample machine, built
# afresh in build/demo-home. With TOOLSHED_HOME set, that machine is used instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target toolshed

if [ -z "${TOOLSHED_HOME:-}" ]; then
    cmake --build build -j "$(nproc)" --target demo_home
    export TOOLSHED_HOME="$PWD/build/demo-home"
    export TOOLSHED_REGISTRY="$TOOLSHED_HOME/system.reg"
fi

# The window needs a display; without one, show the tree as the window would.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): printing 'toolshed --list' instead."
    exec build/bin/toolshed --list
fi
exec build/bin/toolshed "$@"
