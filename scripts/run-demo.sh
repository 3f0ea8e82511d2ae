#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the bundled sample machine.
# With TOOLSHED_HOME set, that machine is used instead of the sample one.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target toolshed

exec build/bin/toolshed "$@"
