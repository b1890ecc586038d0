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
