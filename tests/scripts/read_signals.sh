#!/usr/bin/env bash
# SIGINT and SIGTERM while the data file is read: an endless device, a FIFO
# that no writer opens, a pipe whose writer stays silent, and a bad file
# still being written.  Each run ends with 130 or 143, promptly, and says
# nothing.
#   bash read_signals.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
source "$(dirname "$0")/script_helpers.sh"
make_work_dir

# Starts a writer that opens the FIFO and then keeps it open for a while,
# after writing the bytes given.
hold_fifo() {
    local fifo=$1 bytes=$2
    (printf '%b' "$bytes"; sleep 30) > "$fifo" &
    pids+=($!)
}

# check NAME SIGNAL COMMAND...: runs the command in the background with its
# standard input from $input, sends the signal after 0.3 s and checks the
# exit code, the time to the end and that nothing was written.
input=/dev/null
check() {
    local name=$1 signal=$2
    shift 2
    "$@" < "$input" > "$work/out" 2> "$work/err" &
    local pid=$!
    sleep 0.3
    local start
    start=$(date +%s%N)
    kill -s "$signal" $pid
    # Not `wait` alone: a FIFO writer of the same job could keep it waiting.
    for _ in $(seq 300); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.01
    done
    local ms=$(( ($(date +%s%N) - start) / 1000000 ))
    if kill -0 $pid 2>/dev/null; then
        kill -9 $pid
        fail "$name, SIG$signal: still running after $ms ms"
        wait $pid 2>/dev/null
        return
    fi
    wait $pid
    local code=$?
    local expected=130
    [ "$signal" = TERM ] && expected=143
    [ $code -eq $expected ] || fail "$name, SIG$signal: exit $code, expected $expected"
    [ $ms -lt 1000 ] || fail "$name, SIG$signal: ended after $ms ms"
    [ ! -s "$work/out" ] || fail "$name, SIG$signal: wrote $(cat "$work/out")"
    [ ! -s "$work/err" ] || fail "$name, SIG$signal: standard error got $(cat "$work/err")"
    [ ! -e "$work/o.png" ] || fail "$name, SIG$signal: a PNG was written"
}

for signal in INT TERM; do
    check "/dev/zero" $signal "$vp" --png "$work/o.png" /dev/zero

    mkfifo "$work/lonely"
    check "a FIFO without a writer" $signal "$vp" --png "$work/o.png" "$work/lonely"
    rm -f "$work/lonely"

    mkfifo "$work/silent"
    hold_fifo "$work/silent" ""
    input=$work/silent
    check "standard input with a silent writer" $signal "$vp" --png "$work/o.png" -
    input=/dev/null
    rm -f "$work/silent"

    # The bad line is there before the signal, but the read waits for the
    # line end; the signal, not the bad number, ends the run.
    mkfifo "$work/bad"
    hold_fifo "$work/bad" "1 2\\n3 x"
    check "a bad file still being written" $signal "$vp" --png "$work/o.png" "$work/bad"
    rm -f "$work/bad"
done

end_checks "read signals: all checks passed"
