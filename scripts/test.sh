#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test headless.
# SANITIZE=1 builds and tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
# Then the fuzz targets of the file readers run FUZZ_SECONDS each (5 by default, which keeps CI
# within its time; 0 skips them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests

build=build
# Optimised, but at -O1 and without debug information, which takes a tenth less time to build than
# RelWithDebInfo on a 2-core machine. A build for debugging is the sanitizer build below, or one
# made by hand.
options=(-DTIMER_WERROR=ON -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG")
if [ "${SANITIZE:-0}" = 1 ]; then
    build=build-asan
    options+=(-DTIMER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi

jobs=$(nproc)
cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
cd ..

fuzz_seconds=${FUZZ_SECONDS:-5}
if [ "$fuzz_seconds" != 0 ]; then
    FUZZ_JOBS="$jobs" tests/fuzz/run.sh "$fuzz_seconds"
fi
