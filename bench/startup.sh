#!/usr/bin/env bash
# How soon the programs appear and how exactly timers finish, as a user would see it: programs are
# started under a virtual X server in a fresh copy of the program folder, and the time runs from
# the start of the process until the X server maps its window (it appears) and until the program
# first draws into it (its content appears). Prints markdown tables.
#
# Usage: bench/startup.sh [program-folder] [runs]
#   program-folder  default build-rel/bin (configure with -DCMAKE_BUILD_TYPE=Release); the programs
#                   there are not built by this script, the yardstick below is
#   runs            starts of each kind, default 10 (the median is shown)
#
# Start-up rows: a plain Qt Widgets program showing one window (built here, -O2, same Qt), `timer`
# to its main window, `timer NAME` to its timer window when no timer runs, and `timer NAME` handed
# to the running timer. Each row gives the medians and their ratios to the plain program's medians,
# measured in the same run. A Qt program maps its window as it shows it and draws the content once
# its event loop runs: the plain program loads its fonts after the map, `timer` before it (its
# controls are measured to be laid out), so the drawn column is the fairer comparison of the two. The settings file exists (one start beforehand), as for any user after
# the first day.
#
# Finish latency: alarms handed over with `timer NAME`, each due at a whole second, with a program
# to run that writes the time it starts; the latency is that time minus the due second (so it
# includes starting that program). Shown: median and largest of the alarms.
set -euo pipefail

if [ "${STARTUP_INNER:-}" = 1 ]; then
    folder=$1
    runs=$2
    tools=$3
    cd "$folder"
    median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
    # Starts a command, prints the milliseconds until a window with that title part is mapped and
    # until it is first drawn ("MAP DRAWN"), then ends the program and waits until it is gone.
    measure() {
        local part=$1
        shift
        local out pid
        out=$("$tools/xwaitmap" "$part" 20000 "$@") || true
        pid=$(sed -n 2p <<<"$out")
        echo "$(sed -n 1p <<<"$out") $(sed -n 3p <<<"$out")"
        quit "$pid"
    }
    quit() {
        kill "$1" 2>/dev/null || return 0
        for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
        # Timers still open at the end come back at the next start: not wanted between runs.
        rm -f MyTimers/*.STARTUP.TMR MyTimers/*.STARTUP.tmr
    }

    measure "Kestrix Ririzidur Timer" ./timer >/dev/null # the settings file, as a user has it
    plain=() main=() named=() handed=()
    for _ in $(seq "$runs"); do
        plain+=("$(measure "Plain window" "$tools/plainwindow")")
        main+=("$(measure "Kestrix Ririzidur Timer" ./timer)")
        named+=("$(measure "Bench" ./timer Bench)")
    done
    # Hand-over: one timer runs, each `timer NAME` ends once it has handed its file over.
    ./timer >/dev/null 2>&1 &
    running=$!
    for _ in $(seq 100); do grep -q 'Instance: listening\|------' timer.log 2>/dev/null && break; sleep 0.1; done
    sleep 1
    for i in $(seq "$runs"); do
        handed+=("$("$tools/xwaitmap" "Hand$i" 20000 ./timer "Hand$i" | awk 'NR == 1 {m = $0} NR == 3 {d = $0} END {print m, d}')")
    done

    # Finish latency: alarms due one per second from 3 s on, each running a program that notes the
    # time it starts and the second the alarm was due.
    now=$(date +%s)
    for i in $(seq "$runs"); do
        due=$((now + 2 + i))
        printf 'Title=Due%s\r\nStart=%s\r\nStop=%s\r\nCountdown=1\r\nTimerType=Alarm\r\nRunEXE=%s\r\nPopup=0\r\nSound=0\r\n' \
            "$i" "$(date -d "@$((due - 3))" +%H:%M:%S)" "$(date -d "@$due" +%H:%M:%S)" "$folder/stamp$i.sh" \
            >"MyTimers/Due$i.tmr"
        printf '#!/bin/sh\necho "$(date +%%s.%%N) %s" >> "%s/stamps.txt"\n' "$due" "$folder" >"stamp$i.sh"
        chmod +x "stamp$i.sh"
        ./timer "Due$i"
    done
    sleep $((runs + 4))
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true

    # The median of column $1 (1: mapped, 2: drawn) of the measurements that follow.
    report() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | grep -v '^timeout$' | median; }
    pm=$(report 1 "${plain[@]}")
    pd=$(report 2 "${plain[@]}")
    row() {
        local m d
        m=$(report 1 "${@:2}")
        d=$(report 2 "${@:2}")
        awk -v name="$1" -v m="$m" -v d="$d" -v pm="$pm" -v pd="$pd" \
            'BEGIN { printf "| %s | %.0f | %.2f | %.0f | %.2f |\n", name, m, m / pm, d, d / pd }'
    }
    echo "| start-up (median of $runs) | ms to window mapped | × plain Qt | ms to content drawn | × plain Qt |"
    echo "|---|---|---|---|---|"
    row "plain Qt Widgets window" "${plain[@]}"
    row "\`timer\` to its main window" "${main[@]}"
    row "\`timer NAME\`, no timer running" "${named[@]}"
    row "\`timer NAME\` handed to the running timer" "${handed[@]}"
    echo
    echo "| finish latency ($(wc -l <stamps.txt) of $runs alarms) | median ms | largest ms |"
    echo "|---|---|---|"
    awk '{ printf "%.1f\n", ($1 - $2) * 1000 }' stamps.txt | sort -n |
        awk '{v[NR] = $1} END { printf "| after the due second begins | %.1f | %.1f |\n", v[int((NR + 1) / 2)], v[NR] }'
    exit 0
fi

bin=${1:-build-rel/bin}
runs=${2:-10}
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
pkg-config --exists xcb-damage || { echo "needs the XCB DAMAGE headers (apt-get install libxcb-damage0-dev)" >&2; exit 1; }
[ -x "$bin/timer" ] || { echo "no program in $bin (build the timer target first)" >&2; exit 1; }
bin=$(cd "$bin" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

tools=$(mktemp -d /tmp/timer-startup-tools.XXXXXX)
cc -O2 -o "$tools/xwaitmap" "$here/xwaitmap.c" $(pkg-config --cflags --libs xcb xcb-damage)
g++ -O2 -std=c++20 -fPIC -o "$tools/plainwindow" "$here/plainwindow.cpp" $(pkg-config --cflags --libs Qt6Widgets)

. "$here/common.sh"
folder=$(fresh_program_folder "$bin")
counter Bench >"$folder/MyTimers/Bench.tmr"
for i in $(seq "$runs"); do
    counter "Hand$i" >"$folder/MyTimers/Hand$i.tmr"
done
: >"$folder/stamps.txt"

STARTUP_INNER=1 with_session_bus xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$folder" "$runs" "$tools"
rm -rf "$folder" "$tools"
