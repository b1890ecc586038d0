#!/usr/bin/env bash
# The whole program at rest and with running timers, as a user would run it: `timer` under a virtual
# X server in a fresh copy of the program folder, long counters handed over one by one with
# `timer NAME`, then ~10 s of sampling from /proc. Prints a markdown table.
#
# Usage: bench/perf.sh [program-folder] [seconds] [counts...]
#   program-folder  default build-rel/bin (configure with -DCMAKE_BUILD_TYPE=Release); nothing is built
#   seconds         sampling time per row, default 10
#   counts          timer counts, default 0 1 10 50 200
#
# Columns: CPU of the program and of the X server in % of one core (time on CPU from
# /proc/PID/task/*/schedstat, nanoseconds, so 0.01 % is visible in 10 s), resident memory (VmRSS),
# wake-ups per second of the program (voluntary context switches of all its threads). Each row gets
# an X server and program folder of its own. Sampling starts SETTLE seconds (default 10) after the
# last window is on the screen: "at rest" leaves out what happens once after a start (the glyphs of
# digits not shown before are laid out as they first appear).
#
# Two yardstick rows follow, measured the same way: a plain Qt program (bench/plainclock.cpp, built
# here) with a window and a one-second timer that does nothing, and one whose QLabel shows the time
# with its seconds.
#
# Start-up times against a plain Qt Widgets program and how soon a finish acts: bench/startup.sh.
set -euo pipefail

# The part that runs inside xvfb-run: one row.
if [ "${PERF_INNER:-}" = 1 ]; then
    folder=$1
    n=$2
    settle=${SETTLE:-10}

    # Per thread of a process, "tid value": its time on CPU in ns, or its voluntary context switches.
    # Threads come and go (Qt's pools end idle threads), so the totals below add each thread's change
    # between the two samples (a thread that ended meanwhile counts with nothing).
    cpu_ns() {
        local t v
        for t in /proc/"$1"/task/*; do
            read -r v _ <"$t/schedstat" 2>/dev/null && echo "${t##*/} $v"
        done
        return 0
    }
    switches() {
        local t v
        for t in /proc/"$1"/task/*; do
            v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null) && [ -n "$v" ] &&
                echo "${t##*/} $v"
        done
        return 0
    }
    # The sum of the changes per thread from the sample in $1 to the sample in $2.
    change() {
        awk 'NR == FNR { before[$1] = $2; next } { total += $2 - before[$1] } END { printf "%d\n", total }' \
            <(echo "$1") <(echo "$2")
    }
    now_ns() { date +%s%N; }
    xserver_pid() {
        local p
        for p in /proc/[0-9]*; do
            if tr '\0' ' ' <"$p/cmdline" 2>/dev/null | grep -q "^Xvfb $DISPLAY "; then
                basename "$p"
                return
            fi
        done
    }

    cd "$folder"
    # A yardstick row runs the plain program named instead of `timer`.
    if [ -n "${PERF_PLAIN:-}" ]; then
        "$PERF_TOOLS/plainclock" "$PERF_PLAIN" >/dev/null 2>&1 &
        pid=$!
        sleep 1
        echo "ready" >timer.log
    else
        ./timer >/dev/null 2>&1 &
        pid=$!
    fi
    # The program is up when its log holds the start separator.
    for _ in $(seq 300); do
        grep -q -- '------------------------------------------------------' timer.log 2>/dev/null && break
        sleep 0.1
    done
    for i in $(seq "$n"); do
        ./timer "$(printf 'Bench%03d' "$i")" >/dev/null 2>&1
    done
    # Wait until every timer has a window on the screen (or give up after 60 s), then let it settle.
    for _ in $(seq 600); do
        shown=$(xwininfo -root -children 2>/dev/null | grep -c 'Bench[0-9]' || true)
        [ "$shown" -ge "$n" ] && break
        sleep 0.1
    done
    sleep "$settle"
    xpid=$(xserver_pid)
    kill -0 "$pid" 2>/dev/null || { echo "| $n | program ended |"; exit 0; }

    c0=$(cpu_ns "$pid"); x0=$(cpu_ns "$xpid"); s0=$(switches "$pid"); t0=$(now_ns)
    sleep "$PERF_SECONDS"
    c1=$(cpu_ns "$pid"); x1=$(cpu_ns "$xpid"); s1=$(switches "$pid"); t1=$(now_ns)
    c=$(change "$c0" "$c1"); x=$(change "$x0" "$x1"); s=$(change "$s0" "$s1")
    rss=$(awk '/^VmRSS/ {print $2}' /proc/"$pid"/status)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    label=$n
    [ -n "${PERF_PLAIN:-}" ] && label="plain Qt, $PERF_PLAIN"
    awk -v n="$n" -v label="$label" -v shown="$shown" -v c="$c" -v x="$x" -v s="$s" \
        -v t=$((t1 - t0)) -v rss="$rss" 'BEGIN {
            printf "| %s | %.3f | %.3f | %.1f | %.1f |%s\n", label, 100 * c / t, 100 * x / t,
                rss / 1024, s / (t / 1e9), (shown < n ? " only " shown " windows seen" : "")
        }'
    exit 0
fi

bin=${1:-build-rel/bin}
seconds=${2:-10}
shift $(($# > 2 ? 2 : $#)) || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(0 1 10 50 200)
settle=${SETTLE:-10}

command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
command -v xwininfo >/dev/null || { echo "needs xwininfo (apt-get install x11-utils)" >&2; exit 1; }
[ -x "$bin/timer" ] || { echo "no program in $bin (build the timer target first)" >&2; exit 1; }
bin=$(cd "$bin" && pwd)

. "$(dirname "$0")/common.sh"

echo "| timers | program CPU % | X server CPU % | resident MB | wake-ups/s |"
echo "|---|---|---|---|---|"
tools=$(mktemp -d /tmp/timer-perf-tools.XXXXXX)
g++ -O2 -std=c++20 -fPIC -o "$tools/plainclock" "$(dirname "$0")/plainclock.cpp" $(pkg-config --cflags --libs Qt6Widgets)
for n in "${counts[@]}"; do
    folder=$(fresh_program_folder "$bin")
    for i in $(seq "$n"); do
        name=$(printf 'Bench%03d' "$i")
        counter "$name" >"$folder/MyTimers/$name.tmr"
    done
    PERF_INNER=1 PERF_SECONDS=$seconds SETTLE=$settle \
        with_session_bus xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$folder" "$n"
    rm -rf "$folder"
done
# Yardsticks beside the 0-timer row, measured the same way in the same run.
for plain in timer label; do
    folder=$(fresh_program_folder "$bin")
    PERF_INNER=1 PERF_SECONDS=$seconds SETTLE=$settle PERF_PLAIN=$plain PERF_TOOLS=$tools \
        with_session_bus xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$folder" 0
    rm -rf "$folder"
done
rm -rf "$tools"
