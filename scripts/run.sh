#!/usr/bin/env bash
# Installs what is missing, builds and starts timer from the build tree's program folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build
cmake --build build --target timer -j "$(nproc)"
exec build/bin/timer "$@"
