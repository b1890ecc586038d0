#!/usr/bin/env bash
# Takes the screenshots of the help page and the README from the real programs: each program runs
# from a fresh copy of the build's program folder on a private X server (Xvfb, no window manager),
# is driven with xdotool, and each window is grabbed on its own with ImageMagick's import, then
# reduced to a small palette PNG in assets/help/.
#
# Usage: scripts/screenshots.sh [BUILD_DIR]     (needs: scripts/install-deps.sh --screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ -z "${KESTRIX_SHOTS_INNER:-}" ]; then
    for tool in xvfb-run xdotool import convert; do
        command -v "$tool" >/dev/null || {
            echo "$tool is missing: scripts/install-deps.sh --screenshots" >&2
            exit 1
        }
    done
    [ -x "$build/bin/timer" ] || cmake --build "$build" -j2 --target timer quillon norvane
    KESTRIX_SHOTS_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

out=$PWD/assets/help
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
cp -a "$build/bin" "$work/prog"
export HOME=$work/home XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS

# window NAME: the id of the visible window whose title is exactly NAME (waits for it).
window() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window named '$1'" >&2
    return 1
}
# shot NAME FILE: grabs that window alone, once it has painted.
shot() {
    local id
    id=$(window "$1")
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
    sleep 1
    import -window "$id" "$work/shot.png"
    convert "$work/shot.png" -strip -colors 128 "PNG8:$out/$2"
    echo "$out/$2: $(identify -format '%wx%h' "$out/$2"), $(stat -c %s "$out/$2") bytes"
}
# close_window NAME: Escape in that window, so it does not cover the next one.
close_window() {
    xdotool windowfocus --sync "$(window "$1")" key Escape 2>/dev/null || true
}
start() {
    "$@" >>"$work/programs.log" 2>&1 &
    pids+=($!)
}

start "$work/prog/timer"
shot "Kestrix Ririzidur Timer" main.png
main=$(window "Kestrix Ririzidur Timer")

# A timer from the favourites, handed to the running timer as a second start would.
"$work/prog/timer" "15 Minute Coffee Break" >>"$work/programs.log" 2>&1
shot "0:.* Coffee Break.*" timer.png

xdotool windowfocus --sync "$main" key F3
shot "Timer Status" status.png
close_window "Timer Status"

xdotool windowfocus --sync "$main" key alt+o Return
shot "General Options for the Timer" options.png
close_window "General Options for the Timer"

start "$work/prog/quillon"
shot "Kestrix Ririzidur Timer Editor" quillon.png

start "$work/prog/norvane"
shot "Configuration Report.*" norvane.png
