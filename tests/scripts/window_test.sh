#!/usr/bin/env bash
# The real window under Xvfb: start vp on an example, type keys with xdotool,
# take a screenshot of the window and check that it shows the screen, go to
# full screen and back, then Esc must end the program with exit code 0.
set -u
vp=$1
source_dir=$2
check=${VP_WINDOW_CHECK:-}
for tool in Xvfb xdotool xwd; do
    if ! command -v "$tool" >/dev/null; then
        echo "window test skipped: $tool is not installed"
        exit 77
    fi
done
if [ -z "$check" ] || [ ! -x "$check" ]; then
    echo "window test skipped: window_check is not built"
    exit 77
fi
# Leaks stay checked, except those inside the window system's own libraries.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/scripts/lsan.supp"

work=$(mktemp -d)
xvfb_pid=""
vp_pid=""
sent_keys=()
cleanup() {
    [ -n "$vp_pid" ] && kill "$vp_pid" 2>/dev/null
    if [ -n "$xvfb_pid" ]; then
        [ ${#sent_keys[@]} -gt 0 ] && xdotool keyup "${sent_keys[@]}" 2>/dev/null
        kill "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

example="$source_dir/examples/six-sets.txt"
[ -f "$example" ] || example=$(ls "$source_dir"/examples/*.txt | head -n1)

fail() {
    echo "FAIL: $*"
    exit 1
}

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

"$vp" "$example" >"$work/vp.out" 2>&1 &
vp_pid=$!
window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
[ -n "$window" ] || fail "no window titled 'Vantplot - ...' appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "Vantplot - $example" ] || fail "window title is '$title'"

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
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
"$vp" --fullscreen "$example" >"$work/vp.out" 2>&1 &
vp_pid=$!
window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
[ -n "$window" ] || fail "no window for --fullscreen"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5
type_keys F11
window_shows "$window" 4 || fail "after leaving --fullscreen the window does not show the whole screen"
type_keys Escape
wait_for_end
[ "$code" -eq 0 ] || fail "vp --fullscreen ended with exit code $code after Esc: $(cat "$work/vp.out")"

# SIGTERM leaves graphics mode and ends with 128 + 15.
"$vp" "$example" >"$work/vp2.out" 2>&1 &
vp_pid=$!
window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
[ -n "$window" ] || fail "no window for the signal test"
kill -TERM "$vp_pid"
wait "$vp_pid"
code=$?
vp_pid=""
[ "$code" -eq 143 ] || fail "vp ended with exit code $code after SIGTERM"
echo "window test passed"
