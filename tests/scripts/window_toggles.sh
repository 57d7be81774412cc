#!/usr/bin/env bash
# Full-screen toggles typed ahead in the real window under Xvfb (a bare X
# server: each toggle the window system makes waits for a window manager
# that never answers).  However many toggles are queued, Esc and SIGTERM end
# the program at once, and the queued toggles lead to the state they add up
# to, made once.
set -u
vp=$1
source_dir=$2
check=${VP_WINDOW_CHECK:-}
for tool in Xvfb xdotool xwd; do
    if ! command -v "$tool" >/dev/null; then
        echo "toggle test skipped: $tool is not installed"
        exit 77
    fi
done
if [ -z "$check" ] || [ ! -x "$check" ]; then
    echo "toggle test skipped: window_check is not built"
    exit 77
fi
# Leaks stay checked, except those inside the window system's own libraries.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/scripts/lsan.supp"

toggles=2000
# How soon the run must end after Esc or SIGTERM.  The program acts on them
# within about 100 ms; the bound leaves room for a loaded machine, and is far
# below the minutes 2,000 toggles took when each was made in turn.
bound_ms=${VP_TOGGLE_BOUND_MS:-1500}

work=$(mktemp -d)
xvfb_pid=""
vp_pid=""
cleanup() {
    [ -n "$vp_pid" ] && kill "$vp_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

example="$source_dir/examples/six-sets.txt"
now_ms() { date +%s%3N; }

start_vp() {
    "$vp" "$example" >"$work/vp.out" 2>&1 &
    vp_pid=$!
    window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
    [ -n "$window" ] || fail "no window titled 'Vantplot - ...' appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.5
}

# F11 pressed and released count times, as fast as the X server takes them.
queue_toggles() {
    local count=$1 keys=()
    for _ in $(seq "$count"); do
        keys+=(F11)
    done
    xdotool key --delay 0 "${keys[@]}"
}

# Whether the window shows the whole screen as vp draws it offscreen: it
# does in a window, not in full screen, where the X server without a window
# manager keeps the window's size and shows a corner of the full-screen
# frame.  Looks every half second, up to tries times, for the answer wanted.
window_whole() {
    local wanted=$1 tries=$2 shows
    for _ in $(seq "$tries"); do
        sleep 0.5
        xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not take the screenshot"
        shows=no
        "$check" "$work/shot.xwd" vp "$example" >/dev/null 2>&1 && shows=yes
        [ "$shows" = "$wanted" ] && return 0
    done
    return 1
}

# The program must end within bound_ms of the moment given; sets code and
# took (milliseconds).
expect_end_after() {
    local from=$1 what=$2
    while kill -0 "$vp_pid" 2>/dev/null; do
        if [ $(($(now_ms) - from)) -gt "$bound_ms" ]; then
            fail "vp did not end within $bound_ms ms of $what with $toggles toggles queued"
        fi
        sleep 0.01
    done
    took=$(($(now_ms) - from))
    wait "$vp_pid"
    code=$?
    vp_pid=""
}

# An odd number of toggles leaves the window in full screen, the same
# number again takes it back; Esc typed behind more toggles ends the run at
# once.
start_vp
window_whole yes 12 || fail "the window does not show the screen"
queue_toggles $((toggles + 1))
window_whole no 12 || fail "after $((toggles + 1)) toggles the window is not in full screen"
queue_toggles $((toggles + 1))
window_whole yes 12 || fail "after $((2 * toggles + 2)) toggles the window is not back"
queue_toggles "$toggles"
sent=$(now_ms)
xdotool key Escape
expect_end_after "$sent" "Esc"
[ "$code" -eq 0 ] || fail "vp ended with exit code $code after Esc: $(cat "$work/vp.out")"
echo "Esc behind $toggles queued toggles: ended after $took ms"

# SIGTERM behind queued toggles.
start_vp
queue_toggles "$toggles"
sent=$(now_ms)
kill -TERM "$vp_pid"
expect_end_after "$sent" "SIGTERM"
[ "$code" -eq 143 ] || fail "vp ended with exit code $code after SIGTERM"
echo "SIGTERM behind $toggles queued toggles: ended after $took ms"
echo "toggle test passed"
