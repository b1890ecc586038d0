#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs each installed program there as a user who
# cannot write the program folder, as with a package in /opt. Whatever the programs write must land
# in the per-user folder ($XDG_DATA_HOME/kestrix); the program folder must stay as installed.
#
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work" # the test user below has to reach the programs
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install"
}

# Every program and every file of the build's program folder, and the desktop files.
for name in $(ls -A "$build/bin"); do
    [ -e "$prefix/$name" ] || fail "not installed: $name"
done
for program in timer quillon norvane; do
    [ -x "$prefix/$program" ] || fail "not a program: $prefix/$program"
done
share=$prefix/share
for id in Timer Quillon Norvane; do
    entry=$share/applications/com.kestrix.$id.desktop
    [ -f "$entry" ] || fail "no desktop entry $entry"
done
grep -qx "Exec=$prefix/timer %f" "$share/applications/com.kestrix.Timer.desktop" ||
    fail "the timer's entry does not start $prefix/timer with a file"
grep -qx "MimeType=application/x-kestrix-timer;" "$share/applications/com.kestrix.Timer.desktop" ||
    fail "the timer's entry does not open timer files"
grep -qx "Exec=$prefix/quillon" "$share/applications/com.kestrix.Quillon.desktop" || fail "quillon's entry"
[ -f "$share/icons/hicolor/scalable/apps/kestrix-timer.svg" ] || fail "no icon"
for side in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${side}x${side}/apps/kestrix-timer.png
    [ -f "$png" ] || fail "no ${side}x${side} icon"
    # A PNG of that size: the signature, then the header's width and height.
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "not a PNG: $png"
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "$side $side" ] ||
        fail "$png is not ${side}x${side}"
done
[ -f "$share/metainfo/com.kestrix.Timer.metainfo.xml" ] || fail "no AppStream file"
[ -f "$share/mime/packages/kestrix-timer-mime.xml" ] || fail "no timer file type"

# A user who cannot write the program folder. Root writes anywhere, so as root the programs run as
# "nobody" (the installed files stay root's); anyone else takes the write permission away.
home=$work/home
mkdir -p "$home"
run=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$home"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
    chmod -R a-w "$prefix"
    trap 'chmod -R u+w "$prefix"; rm -rf "$work"' EXIT
fi
if "${run[@]}" sh -c "touch '$prefix/probe'" 2>/dev/null; then
    fail "the program folder is writable for the test user"
fi
before=$(cd "$prefix" && ls -AR)

# start NAME XDG ARGS...: runs an installed program offscreen; its pid is left in $pid.
start() {
    local program=$1 xdg=$2
    shift 2
    "${run[@]}" env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$home" XDG_DATA_HOME="$xdg" \
        QT_QPA_PLATFORM=offscreen "$prefix/$program" "$@" >>"$work/$program.out" 2>&1 &
    pid=$!
}
# wait_for TEST...: polls until the test holds (a minute at most: a loaded machine starts slowly).
wait_for() {
    for _ in $(seq 600); do
        if "$@"; then return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
stop() {
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
}
has_dashes() { grep -q -- '------------------------------------------------------' "$1" 2>/dev/null; }

# quillon: the shared log, in the per-user folder.
own=$home/quillon/kestrix
start quillon "$home/quillon"
wait_for has_dashes "$own/timer.log" || fail "quillon wrote no log in $own: $(cat "$work/quillon.out")"
stop

# norvane: its own log, in the per-user folder.
own=$home/norvane/kestrix
start norvane "$home/norvane"
wait_for has_dashes "$own/norvane.log" || fail "norvane wrote no log in $own: $(cat "$work/norvane.out")"
stop

# timer, first start: settings, log, lists and the default favourites in the per-user folder; the
# defaults name the shipped sound in the program folder. SIGTERM ends it as a logout does.
own=$home/timer/kestrix
start timer "$home/timer"
first_start_done() { [ -d "$own/MyTimers" ] && has_dashes "$own/timer.log"; }
wait_for first_start_done || fail "timer's first start left nothing in $own: $(cat "$work/timer.out")"
stop
for name in timer.ini timer.log cat.txt favorite.txt; do
    [ -f "$own/$name" ] || fail "timer did not write $own/$name"
done
[ "$(ls "$own/MyTimers" | grep -ci '\.tmr$')" -ge 2 ] || fail "no default favourites in $own/MyTimers"
grep -q "wavefile=$prefix/STEAMBLO.WAV" "$own/timer.ini" || fail "the default sound is not the shipped one"
grep -q "csvfile = $own/timerlog.csv" "$own/timer.ini" || fail "the record log is not in $own"

# timer opening a timer file by its full path, as "Open With" does.
mkdir -p "$home/docs"
cp "$(ls "$own"/MyTimers/*.[Tt][Mm][Rr] | head -n 1)" "$home/docs/Tea break.TMR"
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home/docs"
start timer "$home/timer" "$home/docs/Tea break.TMR"
opened() { grep -q "STARTING TIMER FROM COMMAND LINE = $home/docs/Tea break.TMR" "$own/timer.log"; }
wait_for opened || fail "timer did not open the file given by its full path: $(cat "$work/timer.out")"
stop

after=$(cd "$prefix" && ls -AR)
[ "$before" = "$after" ] || fail "the programs wrote in the program folder: $(diff <(echo "$before") <(echo "$after"))"
echo "PASS: installed to $prefix; files written in the per-user folder only"
