#!/bin/bash
# The real timer program with the system's time zone changed under it: an eight-second counter
# started in UTC, the zone file swapped for Tokyo's two seconds later. The counter must still run
# its eight seconds and record them, with its times of day in Tokyo's time.
#
# Needs root for a private mount namespace (the zone file is swapped there only); skipped otherwise.
# Usage: zonechange.sh PROGRAM_FOLDER
set -eu

program_folder=$1
skip() {
    echo "SKIP: $*"
    exit 77
}

if [ -z "${ZONECHANGE_INSIDE:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "needs root for a private mount namespace"
    unshare -m --propagation private true 2>/dev/null || skip "no private mount namespace here"
    exec env ZONECHANGE_INSIDE=1 unshare -m --propagation private bash "$0" "$@"
fi

for zone in Etc/UTC Asia/Tokyo; do
    [ -f "/usr/share/zoneinfo/$zone" ] || skip "no zone file $zone"
done

work=$(mktemp -d)
timer_pid=
finish() {
    if [ -n "$timer_pid" ]; then
        kill "$timer_pid" 2>/dev/null || true
        wait "$timer_pid" 2>/dev/null || true
    fi
    # The namespace goes with this shell; its mounts are let go first so the copies can be removed.
    umount /etc/localtime 2>/dev/null || true
    umount /etc/localtime 2>/dev/null || true
    rm -rf "$work" || true
}
trap finish EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/prog/timer.log" ] && tail -n 20 "$work/prog/timer.log"
    [ -f "$work/prog/timerlog.csv" ] && cat "$work/prog/timerlog.csv"
    exit 1
}

# Copies of the zone files, so the originals are never mounted over.
mkdir -p "$work/zones" "$work/prog/MyTimers" "$work/home" "$work/run" "$work/tmp"
chmod 700 "$work/run"
cp /usr/share/zoneinfo/Etc/UTC "$work/zones/utc"
cp /usr/share/zoneinfo/Asia/Tokyo "$work/zones/tokyo"
mount --bind "$work/zones/utc" /etc/localtime

for name in timer soft.wav silence.wav STEAMBLO.WAV hit1.WAV beep.wav help-timer.html WHATSNEW.TXT timer.svg; do
    cp "$program_folder/$name" "$work/prog/$name"
done
printf 'Title=Eight seconds\r\nStart=10:00:00\r\nStop=10:00:08\r\nCategory=work\r\nLogDiary=1\r\nCountdown=1\r\nTimerType=Counter\r\n' \
    >"$work/prog/MyTimers/Eight.tmr"

unset TZ
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
(cd "$work/tmp" && exec "$work/prog/timer" Eight) &
timer_pid=$!

# Started: the log names the command line's timer file.
for _ in $(seq 300); do
    grep -q "STARTING TIMER FROM COMMAND LINE" "$work/prog/timer.log" 2>/dev/null && break
    sleep 0.1
done
grep -q "STARTING TIMER FROM COMMAND LINE" "$work/prog/timer.log" 2>/dev/null || fail "timer did not start"
started=$(date +%s.%N)

sleep 2
mount --bind "$work/zones/tokyo" /etc/localtime
[ "$(date +%Z)" = JST ] || fail "the zone file was not swapped"

for _ in $(seq 300); do
    grep -q ",Eight seconds," "$work/prog/timerlog.csv" 2>/dev/null && break
    sleep 0.1
done
recorded=$(date +%s.%N)
line=$(grep ",Eight seconds," "$work/prog/timerlog.csv") || fail "no record of the counter"
line=${line%$'\r'}
echo "recorded: $line"

# It finished no sooner than eight seconds after it started (the program started it before the log
# line, so allow it a little).
awk -v a="$started" -v b="$recorded" 'BEGIN { exit !(b - a >= 7.0) }' ||
    fail "finished after $(awk -v a="$started" -v b="$recorded" 'BEGIN { print b - a }') s"

IFS=, read -r category caption date start end duration kind <<<"$line"
[ "$category,$caption,$kind" = "work,Eight seconds,Counter" ] || fail "unexpected record"
[ "$duration" = "00:00:08" ] || fail "duration $duration, not 00:00:08"
seconds() { echo $((10#${1:0:2} * 3600 + 10#${1:3:2} * 60 + 10#${1:6:2})); }
span=$((($(seconds "$end") - $(seconds "$start") + 86400) % 86400))
[ "$span" = 8 ] || fail "start $start and end $end are $span s apart"
# The times of day are Tokyo's: the end is the local time of the finish, a few seconds ago.
now=$(seconds "$(date +%H:%M:%S)")
late=$((($now - $(seconds "$end") + 86400) % 86400))
[ "$late" -le 5 ] || fail "end $end is not the local time in Tokyo ($(date +%H:%M:%S))"
finished_on=$(date -d "@$((${recorded%.*} - late))" +%Y%m%d)
[ "$date" = "$finished_on" ] || fail "date $date, not Tokyo's $finished_on"
echo "PASS: the counter ran 8 s across the zone change and recorded Tokyo's times"
