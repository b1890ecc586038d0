# Shared by the benchmark scripts: sourced, not run.

# A fresh program folder made from the shipped files of $1 only (never settings, logs or timers a
# run in the build tree may have left there), with an empty MyTimers; prints its path.
fresh_program_folder() {
    local bin=$1 folder f
    folder=$(mktemp -d /tmp/timer-bench.XXXXXX)
    for f in "$bin"/*; do
        case "${f##*/}" in
        *.ini | *.log | *.csv | *.CSV | *.dat | *.txt | MyTimers | Favorites) ;;
        *) cp -a "$f" "$folder/" ;;
        esac
    done
    mkdir -p "$folder/MyTimers"
    echo "$folder"
}

# A ten-hour counter named $1 (counting down, so it starts from now), as timer file text.
counter() {
    printf 'Title=%s\r\nStart=10:00:00\r\nStop=20:00:00\r\nCountdown=1\r\nTimerType=Counter\r\n' "$1"
}

# Runs a command with a D-Bus session bus of its own, as every desktop session has one. Without a
# bus, each Qt program looks for one on the way to its first window (its accessibility support asks
# for the session bus) and has the D-Bus library fork and try to exec `dbus-launch` along the PATH,
# some milliseconds no user's start pays. A bus already in the environment is used as it is;
# BENCH_SESSION_BUS=0 runs without one.
with_session_bus() {
    if [ "${BENCH_SESSION_BUS:-1}" != 0 ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] &&
        command -v dbus-run-session >/dev/null; then
        # As root the daemon says it cannot raise its file limit: not news for a benchmark.
        dbus-run-session -- "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
    else
        "$@"
    fi
}
