#!/usr/bin/env bash
# The real window under Xvfb: start vp on an example, type keys with xdotool,
# take a screenshot of the window and check that it shows the screen, then
# Esc must end the program with exit code 0.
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
# SDL and X keep some memory to the end; that is not ours to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

work=$(mktemp -d)
xvfb_pid=""
vp_pid=""
cleanup() {
    [ -n "$vp_pid" ] && kill "$vp_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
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

"$vp" "$example" >"$work/vp.out" 2>&1 &
vp_pid=$!
window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
[ -n "$window" ] || fail "no window titled 'Vantplot - ...' appeared"
title=$(xdotool getwindowname "$window")
[ "$title" = "Vantplot - $example" ] || fail "window title is '$title'"

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
# Bar chart, then show the cursor and move it five pixels right.
xdotool key --delay 50 b h ctrl+Right
# A loaded machine may take a while to handle the keys: look a few times.
shown=no
for _ in 1 2 3 4 5 6; do
    sleep 1
    xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not take the screenshot"
    if "$check" "$work/shot.xwd" vp --keys "bh{CtrlRight}" "$example"; then
        shown=yes
        break
    fi
done
[ "$shown" = yes ] || fail "the window does not show the screen"

xdotool key Escape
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
[ "$code" -eq 0 ] || fail "vp ended with exit code $code after Esc: $(cat "$work/vp.out")"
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
