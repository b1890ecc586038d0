#!/usr/bin/env bash
# Runs bench_timers under a virtual X server: the cost of 200 running timer windows against an empty
# program, and with the main window added. Usage: bench/run-timers.sh [build-folder] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-30}
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb xauth)"; exit 1; }
cmake --build "$build" --target bench_timers -j "$(nproc)" >/dev/null
bench="$build/bench/bench_timers"
xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" 0 "$seconds" --idle
xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" 200 "$seconds"
xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" 200 "$seconds" --main
