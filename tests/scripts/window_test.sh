#!/usr/bin/env bash
# The real window under Xvfb: start vp on an example, type keys with xdotool,
# take a screenshot of the window and check that it shows the screen, go to
# full screen and back, then Esc must end the program with exit code 0.
# Full-screen toggles typed ahead by the thousand (on this bare X server each
# toggle the window system makes waits for a window manager that never
# answers) add up to one state, and hold up neither Esc nor SIGTERM.
set -u
vp=$1
source_dir=$2
source "$(dirname "$0")/script_helpers.sh"
require_tools "window test" Xvfb xdotool xwd
require_window_check "window test"
suppress_window_system_leaks

make_work_dir
fail_at_once=yes
# The keys typed, all released at exit while the X server is still there.
sent_keys=()
before_xvfb_ends() {
    [ ${#sent_keys[@]} -gt 0 ] && xdotool keyup "${sent_keys[@]}" 2>/dev/null
}

if ! start_xvfb "$work"; then
    echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
fi

example="$source_dir/examples/six-sets.txt"
[ -f "$example" ] || example=$(ls "$source_dir"/examples/*.txt | head -n1)

# Each key is pressed and then released by the same xdotool run (so the X
# server's key repeat never starts in between), and no key stays held in the
# server after a run, even when vp ends on a key while it is still down.
type_keys() {
    local key
    for key in "$@"; do
        sent_keys+=("$key")
        xdotool keydown "$key" keyup "$key"
        sleep 0.1
    done
}

# Looks a few times (a loaded machine may take a while to handle the keys)
# until the window shows the screen of vp run offscreen with these options.
window_shows() {
    local window=$1 tries=$2
    shift 2
    for _ in $(seq "$tries"); do
        sleep 1
        xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not take the screenshot"
        if "$check" "$work/shot.xwd" vp "$@" "$example"; then
            return 0
        fi
    done
    return 1
}

# The window's size as xdotool gives it: "WIDTHxHEIGHT".
window_size() {
    xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: *//p'
}

wait_for_end() {
    for _ in $(seq 100); do
        kill -0 "$vp_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$vp_pid" 2>/dev/null; then
        fail "vp did not end after Esc"
    fi
    wait "$vp_pid"
    code=$?
    vp_pid=""
}

# Starts vp with these arguments and waits for its window, which gets the
# keyboard; sets vp_pid and window.
start_window() {
    "$vp" "$@" >"$work/vp.out" 2>&1 &
    vp_pid=$!
    window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
    [ -n "$window" ] || fail "no window titled 'Vantplot - ...' appeared for vp $*"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

start_window "$example"
title=$(xdotool getwindowname "$window")
[ "$title" = "Vantplot - $example" ] || fail "window title is '$title'"
# Bar chart, then show the cursor and move it five pixels right.
type_keys b h ctrl+Right
window_shows "$window" 6 --keys "bh{CtrlRight}" || fail "the window does not show the screen"

# Full screen and back.  Xvfb has no window manager, so nothing but vp puts
# the window back: it must return to its own size showing the whole frame,
# not a crop of the full-screen frame.
size=$(window_size "$window")
type_keys F11
sleep 1
type_keys F11
window_shows "$window" 4 --keys "bh{CtrlRight}" || fail "after full screen and back the window does not show the whole screen"
[ "$(window_size "$window")" = "$size" ] || fail "after full screen and back the window is $(window_size "$window"), not $size"

type_keys Escape
wait_for_end
[ "$code" -eq 0 ] || fail "vp ended with exit code $code after Esc: $(cat "$work/vp.out")"

# Started in full screen, F11 leaves it for the window of the usual size.
start_window --fullscreen "$example"
sleep 0.5
type_keys F11
window_shows "$window" 4 || fail "after leaving --fullscreen the window does not show the whole screen"
type_keys Escape
wait_for_end
[ "$code" -eq 0 ] || fail "vp --fullscreen ended with exit code $code after Esc: $(cat "$work/vp.out")"

# F11 pressed and released count times, as fast as the X server takes them.
queue_toggles() {
    local count=$1 keys=()
    for _ in $(seq "$count"); do
        keys+=(F11)
    done
    xdotool key --delay 0 "${keys[@]}"
}

# Full screen here shows a corner of the full-screen frame in the window of
# the usual size (the X server without a window manager keeps its size), so
# a window in full screen is one that does not show the whole screen.
window_in_full_screen() {
    local window=$1 tries=$2
    for _ in $(seq "$tries"); do
        sleep 0.5
        xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not take the screenshot"
        "$check" "$work/shot.xwd" vp "$example" >/dev/null 2>&1 || return 0
    done
    return 1
}

now_ms() { date +%s%3N; }

# How soon the run must end after Esc or SIGTERM with thousands of toggles
# queued: the program acts on them within about 100 ms (it took minutes when
# each toggle was made in turn); the bound leaves room for a loaded machine.
bound_ms=${VP_TOGGLE_BOUND_MS:-1500}
toggles=2000

# Waits for vp to end, at most bound_ms after the moment given; sets code.
end_within_bound() {
    local from=$1 what=$2
    while kill -0 "$vp_pid" 2>/dev/null; do
        [ $(($(now_ms) - from)) -le "$bound_ms" ] ||
            fail "vp did not end within $bound_ms ms of $what with $toggles toggles queued"
        sleep 0.01
    done
    echo "$what behind $toggles queued toggles: vp ended after $(($(now_ms) - from)) ms"
    wait "$vp_pid"
    code=$?
    vp_pid=""
}

# An odd number of toggles is full screen, as many again the window back.
start_window "$example"
window_shows "$window" 6 || fail "the window does not show the screen before the toggles"
queue_toggles $((toggles + 1))
window_in_full_screen "$window" 12 || fail "$((toggles + 1)) toggles do not leave the window in full screen"
queue_toggles $((toggles + 1))
window_shows "$window" 6 || fail "$((2 * toggles + 2)) toggles do not bring the whole window back"
queue_toggles "$toggles"
sent=$(now_ms)
xdotool key Escape
end_within_bound "$sent" Esc
[ "$code" -eq 0 ] || fail "vp ended with exit code $code after Esc behind toggles: $(cat "$work/vp.out")"

start_window "$example"
sleep 0.5
queue_toggles "$toggles"
sent=$(now_ms)
kill -TERM "$vp_pid"
end_within_bound "$sent" SIGTERM
[ "$code" -eq 143 ] || fail "vp ended with exit code $code after SIGTERM behind toggles"

# SIGTERM leaves graphics mode and ends with 128 + 15.
start_window "$example"
kill -TERM "$vp_pid"
wait "$vp_pid"
code=$?
vp_pid=""
[ "$code" -eq 143 ] || fail "vp ended with exit code $code after SIGTERM"
echo "window test passed"
