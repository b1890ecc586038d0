#!/usr/bin/env bash
# Kills a process that rewrites the settings file and a timer file in a loop, at random moments,
# and checks after every kill that each file is the old or the new whole file and that the next
# write is not kept out by a lock the dead writer left.
#
#   tests/reliability/killloop.sh [--short] [WRITELOOP]
#
# 1,000 kills (--short: 50, as CTest runs it). WRITELOOP defaults to build/tests/reliability/writeloop.
set -euo pipefail

kills=1000
if [ "${1:-}" = --short ]; then
    kills=50
    shift
fi
writeloop=${1:-"$(dirname "$0")/../../build/tests/reliability/writeloop"}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# The same moments every run, as far as the machine's timing allows.
RANDOM=18
"$writeloop" init "$folder"
for ((i = 1; i <= kills; i++)); do
    "$writeloop" run "$folder" &
    pid=$!
    # Up to 150 ms: some kills land while the program starts, most inside a write.
    sleep "$(printf '0.%03d' $((RANDOM % 150)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    if ! "$writeloop" check "$folder"; then
        echo "killloop: failed after kill $i; the files are in $folder"
        trap - EXIT
        exit 1
    fi
done
leftovers=$(find "$folder" -name '*.??????' | wc -l)
echo "killloop: $kills kills, every file whole; count $(cat "$folder/last-count"); $leftovers temporary files left"
