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

exec build/bin/toolshed "$@"
