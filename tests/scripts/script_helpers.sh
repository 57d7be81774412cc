# shellcheck shell=bash
# What the whole-program scripts of this folder and the bench scripts share,
# sourced by them (it is not a test itself): the checks for what a script
# needs, its work directory, removed at exit with the processes it started,
# an X server of its own, fail, and a process's context switches.
#   source "$(dirname "$0")/script_helpers.sh"

helpers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The processes the cleanup ends at exit: vp_pid and every pid in pids, then
# the X server of xvfb_pid.  A script that must do something while the X
# server is still there defines before_xvfb_ends.
vp_pid=""
xvfb_pid=""
pids=()
work=""

# require_tools NAME TOOL...: ends the script with 77 (skipped), saying so,
# when a tool is not installed.
require_tools() {
    local name=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$name skipped: $tool is not installed"
            exit 77
        fi
    done
}

# require_window_check NAME: ends the script with 77 (skipped), saying so,
# unless VP_WINDOW_CHECK names the built window check, which ctest sets;
# sets check to it.
require_window_check() {
    check=${VP_WINDOW_CHECK:-}
    if [ -z "$check" ] || [ ! -x "$check" ]; then
        echo "$1 skipped: window_check is not built"
        exit 77
    fi
}

cleanup() {
    local pid
    for pid in $vp_pid "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    if [ -n "$xvfb_pid" ]; then
        declare -F before_xvfb_ends >/dev/null && before_xvfb_ends
        kill "$xvfb_pid" 2>/dev/null
    fi
    [ -z "$work" ] || rm -rf "$work"
}

# make_work_dir: the script's work directory, $work, removed at exit by the
# cleanup.
make_work_dir() {
    work=$(mktemp -d)
    trap cleanup EXIT
}

# start_xvfb WORKDIR [SCREEN]: starts an X server (SCREEN defaults to
# 1280x1024x24) that picks a free display itself, waits up to 5 s for it
# and exports DISPLAY; sets xvfb_pid, which the cleanup ends.  Returns 1 when
# the server did not start, its messages left in WORKDIR/xvfb.log.
start_xvfb() {
    local dir=$1 screen=${2:-1280x1024x24}
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.05
    done
    [ -s "$dir/display" ] || return 1
    export DISPLAY=":$(head -n1 "$dir/display")"
}

# Leaks stay checked, except those inside the window system's own libraries;
# the words given are added to the options as they stand.
#   suppress_window_system_leaks [LSAN_OPTION]
suppress_window_system_leaks() {
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$helpers_dir/lsan.supp${1:+:$1}"
}

# fail MESSAGE: says which check failed.  The script goes on with its other
# checks and end_checks ends it with 1; where it set fail_at_once=yes (its
# later checks stand on the earlier ones) the first failure ends it with 1.
failures=0
fail_at_once=no
fail() {
    echo "FAIL: $*"
    [ "$fail_at_once" = yes ] && exit 1
    failures=$((failures + 1))
}

# end_checks PASSED_LINE: ends with 1 after a failed check, else prints the
# line.
end_checks() {
    if [ "$failures" -ne 0 ]; then
        exit 1
    fi
    echo "$1"
}

# switches PID: the voluntary context switches of all the process's threads
# so far (an idle wait that woke would add to them).
switches() {
    local total=0 n status
    for status in /proc/"$1"/task/*/status; do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2>/dev/null)
        total=$((total + ${n:-0}))
    done
    echo "$total"
}
