#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers in build-fuzz/ (clang, ASan, UBSan) and runs each
# for a while, one after the other, starting from the seeds in tests/fuzz/corpus/<target>/.
#
#   tests/fuzz/run.sh [seconds per target, default 30] [target...]
#
# A crash, a hang (10 s for one input), a leak, a sanitizer report or a failed check stops the
# target; the input that did it is left in build-fuzz/artifacts/<target>/ and the script fails.
# Inputs the fuzzer found are kept in build-fuzz/corpus/<target>/, never in the source tree.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(ini_read ini_write textfile timerfile alarmlist diary)
fi

build=${FUZZ_BUILD:-build-fuzz}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DTIMER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$work" "$artifacts"
    echo "== fuzz_$target for ${seconds} s"
    if ! QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$work" "tests/fuzz/corpus/$target" 2>"$build/fuzz_$target.log"; then
        tail -n 60 "$build/fuzz_$target.log"
        echo "== fuzz_$target FAILED: see $build/fuzz_$target.log and $artifacts"
        status=1
    else
        grep -E '^stat::number_of_executed_runs|^stat::peak_rss_mb' "$build/fuzz_$target.log" || true
    fi
done
exit $status
