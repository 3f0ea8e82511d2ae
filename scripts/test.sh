#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test, with no display.
# The fuzz targets are built with clang and run once over their seeds; a last build under
# AddressSanitizer and UBSan runs the tests of the core, the engine and the program without Qt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${TOOLSHED_SKIP_FUZZ:-0}" != 1 ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOOLSHED_FUZZ=ON \
        -DTOOLSHED_GUI=OFF -DTOOLSHED_BENCH=OFF \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz -j "$jobs" --target registry_fuzzer version_reader_fuzzer
    build-fuzz/bin/registry_fuzzer -runs=0 tests/platform/registry/fixtures
    pe_seeds=(build/tests/fixtures/pe/dll)
    [ -d ../shared/corpora/pe-corkami ] && pe_seeds+=(../shared/corpora/pe-corkami)
    build-fuzz/bin/version_reader_fuzzer -runs=0 "${pe_seeds[@]}"
fi

if [ "${TOOLSHED_SKIP_SANITIZE:-0}" != 1 ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOOLSHED_SANITIZE=ON \
        -DTOOLSHED_GUI=OFF -DTOOLSHED_BENCH=OFF
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
