#!/usr/bin/env bash
# --follow in the real window under Xvfb: keys typed into the window change
# the view, lines appended to the file are drawn in that view, the window in
# full screen stays so, the idle window makes no system call while nothing
# comes, and Esc and SIGTERM end it.
#   bash follow_window.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
source "$(dirname "$0")/script_helpers.sh"
require_tools "follow window test" Xvfb xdotool xwd
require_window_check "follow window test"
suppress_window_system_leaks

make_work_dir
fail_at_once=yes
start_xvfb "$work" || fail "Xvfb did not start"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# Looks a few times until the window shows the screen vp draws offscreen
# for these options of the file as it stands.
window_shows() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        sleep 0.5
        xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not take the screenshot"
        if "$check" "$work/shot.xwd" vp --title LOG "$@" "$work/now" >/dev/null 2>&1; then
            return 0
        fi
    done
    return 1
}

type_keys() {
    local key
    for key in "$@"; do
        xdotool keydown "$key" keyup "$key"
        sleep 0.1
    done
}

printf '1 5\n2 4\n3 6\n' >"$work/log"
"$vp" --follow --title LOG "$work/log" >"$work/vp.out" 2>&1 &
vp_pid=$!
window=$(timeout 20 xdotool search --sync --name "^Vantplot - " | head -n1)
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
cp "$work/log" "$work/now"
type_keys b h
window_shows 6 --keys bh || fail "the window does not show the Bar chart typed"
for n in $(seq 4 30); do
    printf '%d %d\n' "$n" $((n % 7)) >>"$work/log"
done
cp "$work/log" "$work/now"
window_shows 6 --keys bh || fail "the window does not show the lines appended in the view typed"

# Idle: the window waits on the file and the window system and wakes for
# neither (the voluntary context switches of all its threads, which an
# idle wait that woke would add to).
sleep 1
before=$(switches "$vp_pid")
sleep 3
woken=$(($(switches "$vp_pid") - before))
[ "$woken" -le 2 ] || fail "the idle window woke $woken times in 3 s"

# Full screen stays while lines come.
type_keys F11
sleep 1
printf '31 3\n' >>"$work/log"
cp "$work/log" "$work/now"
sleep 1
xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not take the screenshot"
"$check" "$work/shot.xwd" vp --title LOG --keys bh "$work/now" >/dev/null 2>&1 &&
    fail "the window left full screen when lines came"
type_keys F11
window_shows 6 --keys bh || fail "after full screen and back the window does not show the chart"

type_keys Escape
for _ in $(seq 100); do
    kill -0 "$vp_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$vp_pid"
code=$?
vp_pid=""
[ "$code" -eq 0 ] || fail "Esc ended the followed window with $code: $(cat "$work/vp.out")"

# SIGTERM while following standard input in the window.
mkfifo "$work/fifo"
(printf '1\n2\n'; exec sleep 30) >"$work/fifo" 2>/dev/null &
writer_pid=$!
"$vp" --follow --title LOG - <"$work/fifo" >"$work/vp.out" 2>&1 &
vp_pid=$!
timeout 20 xdotool search --sync --name "^Vantplot - " >/dev/null || fail "no window for the pipe"
sleep 0.3
kill -TERM "$vp_pid"
wait "$vp_pid"
code=$?
vp_pid=""
kill "$writer_pid" 2>/dev/null
[ "$code" -eq 143 ] || fail "SIGTERM ended the followed window with $code"
echo "follow window test passed"
