#!/usr/bin/env bash
# --follow with --png and --keys: lines written into a file and into a FIFO
# while vp follows them, and the PNG it writes again compared with the
# picture vp draws of the same lines read at once.  A partial last line, a
# bad line later on, a file truncated and one replaced (watched through
# inotify, and looked at four times a second where inotify fails: the
# library VP_NO_INOTIFY names is preloaded for that), the window of the
# last 6428 points and --last, signals while following, and a directory.
#   bash follow.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
source "$(dirname "$0")/script_helpers.sh"
make_work_dir

# The picture of these lines (a file) read at once, after the keys.  Every
# picture has the same title, whatever the file's name.
reference() {
    local lines=$1 keys=$2 out=$3
    shift 3
    "$vp" --title LOG --png "$out" --keys "$keys" "$@" "$lines" 2>/dev/null || fail "the reference of $lines did not draw"
}

# Waits up to 6 s until the PNG vp keeps writing shows the reference.
shows() {
    local png=$1 ref=$2
    for _ in $(seq 60); do
        cmp -s "$png" "$ref" && return 0
        sleep 0.1
    done
    return 1
}

# Starts vp --follow in the background, after the words of `runner` (an
# environment to run it in); sets vp_pid.
runner=()
follow() {
    "${runner[@]}" "$vp" --follow --title LOG "$@" 2>"$work/err" &
    vp_pid=$!
    pids+=("$vp_pid")
}

# Ends vp with a signal and checks that it ended with its code, promptly.
end_with() {
    local signal=$1 name=$2 start code
    start=$(date +%s%N)
    kill -s "$signal" "$vp_pid"
    for _ in $(seq 200); do
        kill -0 "$vp_pid" 2>/dev/null || break
        sleep 0.01
    done
    local ms=$((($(date +%s%N) - start) / 1000000))
    if kill -0 "$vp_pid" 2>/dev/null; then
        kill -9 "$vp_pid"
        fail "$name: still running $ms ms after SIG$signal"
    fi
    wait "$vp_pid"
    code=$?
    local expected=130
    [ "$signal" = TERM ] && expected=143
    [ "$code" -eq $expected ] || fail "$name: exit $code after SIG$signal, expected $expected"
    [ "$ms" -lt 1000 ] || fail "$name: ended $ms ms after SIG$signal"
    ls "$work"/.*tmp* "$work"/*.tmp* >/dev/null 2>&1 && fail "$name: a temporary file was left"
}

# A file that grows, a partial line, a bad line later on, the file cut
# short and replaced; $1 names the way the file is watched.
followed_file() {
    local way=$1
    # A file that grows: the Bar chart of --keys stays, the new lines are drawn.
    printf '1 5\n2 4\n3 6\n' >"$work/log"
    follow --png "$work/out.png" --keys B "$work/log"
    cp "$work/log" "$work/now"
    reference "$work/now" B "$work/ref.png"
    shows "$work/out.png" "$work/ref.png" || fail "$way: the first chart of a followed file"
    printf '4 8\n5 2\n6 9\n7 1\n' >>"$work/log"
    cp "$work/log" "$work/now"
    reference "$work/now" B "$work/ref.png"
    shows "$work/out.png" "$work/ref.png" || fail "$way: the lines appended to the file"

    # A partial last line waits for its line end.
    printf '8 3' >>"$work/log"
    sleep 1.5
    shows "$work/out.png" "$work/ref.png" || fail "$way: a partial line was drawn before its line end"
    printf '0 7\n' >>"$work/log"
    cp "$work/log" "$work/now"
    reference "$work/now" B "$work/ref.png"
    shows "$work/out.png" "$work/ref.png" || fail "$way: the line completed by its line end"

    # A bad line later on is skipped, with one note naming it.
    printf '9 x\n10 4\n' >>"$work/log"
    printf '10 4\n' >>"$work/now"
    reference "$work/now" B "$work/ref.png"
    shows "$work/out.png" "$work/ref.png" || fail "$way: the lines after a bad line"
    grep -qx 'vp: line 9: "x" is not a number; the line is skipped' "$work/err" ||
        fail "$way: no note of the bad line: $(cat "$work/err")"

    # Truncated, then written again: read from its start.
    : >"$work/log"
    sleep 0.3
    printf '3 3\n1 1\n' >>"$work/log"
    cp "$work/log" "$work/now"
    reference "$work/now" B "$work/ref.png"
    shows "$work/out.png" "$work/ref.png" || fail "$way: the truncated file read again"
    grep -q 'log was truncated; reading it again from its start$' "$work/err" || fail "$way: no note of the truncation"

    # Replaced, as a log is rotated: the new file of the name is read.
    mv "$work/log" "$work/log.1"
    printf '7 1 2\n6 2 3\n' >"$work/log.new"
    mv "$work/log.new" "$work/log"
    printf '9 9\n' >>"$work/log.1"
    cp "$work/log" "$work/now"
    reference "$work/now" B "$work/ref.png"
    shows "$work/out.png" "$work/ref.png" || fail "$way: the replaced file read from its start"
    grep -q 'log was replaced; reading the new file from its start$' "$work/err" || fail "$way: no note of the replacement"
    end_with TERM "$way: a followed file"
}

followed_file inotify
# Without inotify the file is looked at four times a second: the same
# pictures and notes.
if [ -n "${VP_NO_INOTIFY:-}" ] && [ -f "$VP_NO_INOTIFY" ]; then
    rm -f "$work/log" "$work/log.1" "$work/inotify-calls"
    runner=(env "LD_PRELOAD=$VP_NO_INOTIFY" "VP_NO_INOTIFY_NOTE=$work/inotify-calls"
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
    followed_file "without inotify"
    runner=()
    grep -q inotify_init "$work/inotify-calls" 2>/dev/null || fail "without inotify: vp never asked for inotify"
else
    echo "the follow of a file without inotify skipped: VP_NO_INOTIFY names no library"
fi

# A FIFO: the first chart comes with the first lines, the curve of --keys is
# kept, and the run ends with 0 once the writer closes it, the last line
# read without its line end.
mkfifo "$work/fifo"
follow --png "$work/fifo.png" --keys "C-" "$work/fifo"
exec 7>"$work/fifo"
printf '1 2 3\n4 5 6\n' >&7
printf '1 2 3\n4 5 6\n' >"$work/now"
reference "$work/now" "C-" "$work/ref.png"
shows "$work/fifo.png" "$work/ref.png" || fail "the first chart of a FIFO"
printf '7 8 9\n2 2' >&7
printf '7 8 9\n' >>"$work/now"
reference "$work/now" "C-" "$work/ref.png"
shows "$work/fifo.png" "$work/ref.png" || fail "the lines written into the FIFO"
exec 7>&-
for _ in $(seq 100); do
    kill -0 "$vp_pid" 2>/dev/null || break
    sleep 0.05
done
wait "$vp_pid"
code=$?
[ "$code" -eq 0 ] || fail "vp following a FIFO ended with $code when its writer closed it"
printf '2 2\n' >>"$work/now"
reference "$work/now" "C-" "$work/ref.png"
cmp -s "$work/fifo.png" "$work/ref.png" || fail "the last picture of the FIFO"

# Standard input, a bad line before the first chart: the message of a
# failed read, exit 1.
printf '1\nx\n' | "$vp" --follow --png "$work/bad.png" - >"$work/out" 2>/dev/null
code=$?
[ "$code" -eq 1 ] || fail "a bad line in the first read ended with $code"
[ "$(cat "$work/out")" = "$(printf 'Error in number, line 2\nx')" ] || fail "the first read's message: $(cat "$work/out")"
printf '' | "$vp" --follow --png "$work/bad.png" - >"$work/out" 2>/dev/null
[ "$(cat "$work/out")" = "No points to plot" ] || fail "an empty pipe: $(cat "$work/out")"

# Past 6428 points the oldest are dropped: the same picture as --last 6428
# of the whole file, numbered from the first point kept; --last 100 too.
seq 7000 | awk '{ print $1 % 97, int($1 / 50) }' >"$work/long"
for last in "" 100; do
    args=()
    [ -n "$last" ] && args=(--last "$last")
    follow --png "$work/long.png" --keys L "${args[@]}" "$work/long"
    reference "$work/long" L "$work/ref.png" --last "${last:-6428}"
    shows "$work/long.png" "$work/ref.png" || fail "the window of the last ${last:-6428} points"
    seq 7001 7100 | awk '{ print $1 % 97, int($1 / 50) }' >>"$work/long"
    reference "$work/long" L "$work/ref.png" --last "${last:-6428}"
    shows "$work/long.png" "$work/ref.png" || fail "the window of the last ${last:-6428} points moved on"
    end_with INT "a followed file of 7000 lines"
    head -n 7000 "$work/long" >"$work/long.cut" && mv "$work/long.cut" "$work/long"
done
"$vp" --png "$work/long.png" "$work/long" >"$work/out" 2>/dev/null
[ "$(cat "$work/out")" = "Too many points (lines) of data.  Max = 6428." ] ||
    fail "without --follow or --last a long file is still too long"

# Signals while a followed FIFO is silent, and while a file waits for its
# first point.
for signal in INT TERM; do
    rm -f "$work/fifo"
    mkfifo "$work/fifo"
    (printf '1\n'; sleep 30) >"$work/fifo" &
    pids+=($!)
    follow --png "$work/fifo.png" "$work/fifo"
    sleep 0.5
    end_with "$signal" "a silent FIFO"
    : >"$work/empty"
    follow --png "$work/empty.png" "$work/empty"
    sleep 0.3
    end_with "$signal" "an empty file"
    [ ! -e "$work/empty.png" ] || fail "a picture of an empty file was written"
done

# A directory is not followed: a usage error.
"$vp" --follow --png "$work/dir.png" "$work" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "--follow with a directory ended with $code"
grep -q 'is a directory, and a disk scan is not followed$' "$work/err" || fail "the usage error: $(cat "$work/err")"
grep -qx "Try 'vp --help' for more information." "$work/err" || fail "no hint after the usage error"

end_checks "follow: all checks passed"
