#!/usr/bin/env bash
# Where no window can be shown: with no display (SDL then falls back to its
# offscreen driver) or without a loadable SDL2, vp must end at once with the
# adapter message and one reason on standard error.  A driver named by
# SDL_VIDEODRIVER still counts.  Under Xvfb, runs that end before any picture
# (no argument, a missing file) must not open a window at all.
set -u
vp=$1
source_dir=$2
example="$source_dir/examples/six-sets.txt"
adapter="Sorry, this program requires an EGA or VGA system"
no_display="vp: no display found (DISPLAY is not set); use --png FILE to draw offscreen"
source "$(dirname "$0")/script_helpers.sh"
suppress_window_system_leaks print_suppressions=0
make_work_dir

# run NAME COMMAND...: runs the command with a time limit; sets code, out, err.
run() {
    local name=$1
    shift
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    code=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ "$code" -eq 124 ]; then
        fail "$name: still running after 20 s"
    fi
}

# expect_adapter NAME NOTE COMMAND...: the adapter message alone on standard
# output, exit code 1, and exactly the one note on standard error.
expect_adapter() {
    local name=$1 note=$2
    shift 2
    run "$name" "$@"
    [ "$code" -eq 1 ] || fail "$name: exit code $code, expected 1"
    [ "$out" = "$adapter" ] || fail "$name: standard output is '$out'"
    [ "$err" = "$note" ] || fail "$name: standard error is '$err', expected '$note'"
}

# Without XDG_RUNTIME_DIR a Wayland session's default socket is not found.
without_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER)

start=$(date +%s%N)
expect_adapter "no display" "$no_display" "${without_display[@]}" "$vp" "$example"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
echo "no display: vp ended after $elapsed_ms ms"
# Start-up checks the adapter before it looks at the argument.
expect_adapter "no display, no argument" "$no_display" "${without_display[@]}" "$vp"
expect_adapter "no display, missing file" "$no_display" "${without_display[@]}" "$vp" "$work/missing.txt"

# A driver the user names is taken as the display it is meant to be: the
# keys end the run before the program ever waits.
run "named dummy driver" "${without_display[@]}" SDL_VIDEODRIVER=dummy "$vp" --keys "{Esc}" "$example"
[ "$code" -eq 0 ] || fail "named dummy driver: exit code $code, expected 0 ($out / $err)"
[ -z "$out" ] || fail "named dummy driver: standard output is '$out'"
[ -z "$err" ] || fail "named dummy driver: standard error is '$err'"

# An SDL2 that cannot be loaded (this one is an empty file found first on
# the library path) is named in the reason.
mkdir "$work/lib"
: >"$work/lib/libSDL2-2.0.so.0"
run "SDL2 not loadable" env LD_LIBRARY_PATH="$work/lib" "$vp" "$example"
[ "$code" -eq 1 ] || fail "SDL2 not loadable: exit code $code, expected 1"
[ "$out" = "$adapter" ] || fail "SDL2 not loadable: standard output is '$out'"
case "$err" in
"vp: cannot load SDL2 for the window ($work/lib/libSDL2-2.0.so.0: "*"); use --png FILE to draw offscreen") ;;
*) fail "SDL2 not loadable: standard error is '$err'" ;;
esac

# With a display, no window may open for a run that shows no picture.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    if ! start_xvfb "$work"; then
        fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    else
        # Looks for the window as long as vp runs.
        expect_no_window() {
            local name=$1 expected_code=$2
            shift 2
            "$vp" "$@" >"$work/out" 2>"$work/err" &
            local pid=$! seen=no
            while kill -0 "$pid" 2>/dev/null; do
                xdotool search --name "^Vantplot" >/dev/null 2>&1 && seen=yes
            done
            wait "$pid"
            code=$?
            [ "$seen" = no ] || fail "$name: a window opened"
            [ "$code" -eq "$expected_code" ] || fail "$name: exit code $code, expected $expected_code"
        }
        expect_no_window "no argument" 2
        grep -q "^Usage: vp datafilename$" "$work/out" || fail "no argument: no usage text"
        expect_no_window "missing file" 1 "$work/missing.txt"
        [ "$(cat "$work/out")" = "Data file not found" ] || fail "missing file: standard output is '$(cat "$work/out")'"
    fi
else
    echo "no-window checks skipped: Xvfb or xdotool is not installed"
fi

end_checks "display test passed"
