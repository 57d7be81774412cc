#!/usr/bin/env bash
# The X server goes away under the window (it is killed): vp ends at once
# with 1 and says so in one "vp: " line, not in Xlib's own words.
#   bash display_lost.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
source_dir=$2
source "$(dirname "$0")/script_helpers.sh"
require_tools "display loss check" Xvfb xdotool
make_work_dir

mkdir -p "$work/tree/sub"
printf '%0100d' 0 >"$work/tree/a.txt"
printf '%0300d' 0 >"$work/tree/sub/b.c"

# lose_display NAME ARGUMENT...: vp shows ARGUMENT in a window on a new
# Xvfb, which is killed once the window is there.
lose_display() {
    local name=$1
    shift
    if ! start_xvfb "$work" 1024x768x24; then
        fail "$name: Xvfb did not start: $(cat "$work/xvfb.log")"
        return
    fi
    local display=$DISPLAY
    DISPLAY=$display "$vp" "$@" >"$work/out" 2>"$work/err" &
    vp_pid=$!
    local seen=no
    for _ in $(seq 200); do
        if DISPLAY=$display xdotool search --name "^Vantplot" >/dev/null 2>&1; then
            seen=yes
            break
        fi
        sleep 0.05
    done
    [ $seen = yes ] || fail "$name: no window opened"
    # The window's first picture is drawn; then the server goes.
    sleep 0.5
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    local waited=0
    while kill -0 "$vp_pid" 2>/dev/null && [ $waited -lt 100 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$vp_pid" 2>/dev/null; then
        fail "$name: vp still runs 10 s after the X server ended"
        kill -KILL "$vp_pid"
    fi
    wait "$vp_pid"
    local code=$?
    vp_pid=""
    [ $code -eq 1 ] || fail "$name: exit $code, expected 1"
    [ ! -s "$work/out" ] || fail "$name: standard output got $(cat "$work/out")"
    local expected="vp: lost the connection to the X display $display (the X server ended, or the connection broke)"
    [ "$(cat "$work/err")" = "$expected" ] || fail "$name: standard error got '$(cat "$work/err")'"
}

suppress_window_system_leaks
lose_display "a chart" "$source_dir/examples/six-sets.txt"
lose_display "the disk usage view" "$work/tree"
lose_display "the Curve chart" --keys C "$source_dir/examples/wave.txt"

end_checks "display loss: all checks passed"
