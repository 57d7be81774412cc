#!/usr/bin/env bash
# Writing the PNG where the user points it: entries planted where a
# temporary file once went, standard output, a FIFO, a character device, a
# link to standard output, a full file system, a file size limit, and a
# signal while the writer waits for a reader.
#   bash png_safety.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
source_dir=$2
data=$source_dir/examples/six-sets.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

is_png() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
}

# The names in a folder, one line, sorted.
entries() {
    ls -A "$1" | sort | tr '\n' ' '
}

# A link and a FIFO where the temporary file used to be made are left alone;
# the link's target keeps its bytes and the program does not wait on the
# FIFO.
mkdir "$work/planted"
printf 'keep me' > "$work/planted/victim"
ln -s "$work/planted/victim" "$work/planted/chart.png.partial"
mkfifo "$work/planted/other.png.partial"
timeout -s KILL 20 "$vp" --png "$work/planted/chart.png" "$data"
code=$?
[ $code -eq 0 ] || fail "planted link: exit $code"
[ "$(cat "$work/planted/victim")" = "keep me" ] || fail "planted link: its target was written"
[ -L "$work/planted/chart.png.partial" ] || fail "planted link: the link is gone"
is_png "$work/planted/chart.png" || fail "planted link: no PNG written"
timeout -s KILL 10 "$vp" --png "$work/planted/other.png" "$data"
code=$?
[ $code -eq 0 ] || fail "planted FIFO: exit $code"
[ -p "$work/planted/other.png.partial" ] || fail "planted FIFO: the FIFO is gone"
is_png "$work/planted/other.png" || fail "planted FIFO: no PNG written"
got=$(entries "$work/planted")
expected="chart.png chart.png.partial other.png other.png.partial victim "
[ "$got" = "$expected" ] || fail "planted entries: the folder holds '$got'"

# "-" is standard output, to a file and to a pipe.
"$vp" --png - "$data" > "$work/stdout.png"
code=$?
[ $code -eq 0 ] || fail "--png - to a file: exit $code"
is_png "$work/stdout.png" || fail "--png - to a file: no PNG on standard output"
"$vp" --png - "$data" | cat > "$work/piped.png"
code=${PIPESTATUS[0]}
[ $code -eq 0 ] || fail "--png - to a pipe: exit $code"
cmp -s "$work/stdout.png" "$work/piped.png" || fail "--png - to a pipe: not the same PNG"

# A link to the program's standard output (as /dev/stdout is) stays a link
# when the output goes to a regular file.
ln -s /proc/self/fd/1 "$work/stdout-link"
if [ -e /proc/self/fd/1 ]; then
    "$vp" --png "$work/stdout-link" "$data" > "$work/linked.png"
    code=$?
    [ $code -eq 0 ] || fail "link to standard output: exit $code"
    [ -L "$work/stdout-link" ] || fail "link to standard output: the link was replaced"
    cmp -s "$work/stdout.png" "$work/linked.png" || fail "link to standard output: not the PNG"
fi

# A FIFO with a reader on the other end gets the PNG and stays a FIFO.
mkfifo "$work/fifo"
timeout -s KILL 20 cat "$work/fifo" > "$work/from-fifo.png" &
reader=$!
timeout -s KILL 20 "$vp" --png "$work/fifo" "$data"
code=$?
wait $reader
[ $code -eq 0 ] || fail "FIFO: exit $code"
[ -p "$work/fifo" ] || fail "FIFO: replaced by another kind of file"
cmp -s "$work/stdout.png" "$work/from-fifo.png" || fail "FIFO: the reader did not get the PNG"
[ "$(entries "$work" | grep -c '\.tmp')" -eq 0 ] || fail "FIFO: a temporary file was left"

# A character device stays a device.  The superuser checks one made here
# (a mistake then replaces only that one); anyone else the system's
# /dev/null, which they could not replace anyway.
device=""
if [ "$(id -u)" -eq 0 ]; then
    if mknod "$work/null" c 1 3 2>/dev/null && printf x > "$work/null" 2>/dev/null; then
        device=$work/null
    fi
else
    device=/dev/null
fi
if [ -n "$device" ]; then
    "$vp" --png "$device" "$data"
    code=$?
    [ $code -eq 0 ] || fail "character device $device: exit $code"
    [ -c "$device" ] || fail "character device $device: no longer a character device"
else
    echo "character device check skipped: no device can be made here"
fi

# A signal while the writer waits for the FIFO's reader: exit 130 or 143,
# promptly, and the FIFO is left as it was.
for signal in INT TERM; do
    "$vp" --png "$work/fifo" "$data" &
    pid=$!
    sleep 0.3
    start=$(date +%s%N)
    kill -s $signal $pid
    wait $pid
    code=$?
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    expected=130
    [ $signal = TERM ] && expected=143
    [ $code -eq $expected ] || fail "SIG$signal while writing to a FIFO: exit $code, expected $expected"
    [ $ms -lt 1000 ] || fail "SIG$signal while writing to a FIFO: ended after $ms ms"
    [ -p "$work/fifo" ] || fail "SIG$signal while writing to a FIFO: the FIFO is gone"
done

# The file size limit: the error is reported, the old file stays, no
# temporary file is left.
mkdir "$work/limit"
printf 'old' > "$work/limit/chart.png"
out=$( (ulimit -f 4; "$vp" --png "$work/limit/chart.png" "$data") 2>"$work/limit.err")
code=$?
[ $code -eq 1 ] || fail "size limit: exit $code"
[ "$out" = "Cannot write PNG file $work/limit/chart.png: File too large" ] || fail "size limit: wrote '$out'"
[ ! -s "$work/limit.err" ] || fail "size limit: standard error got $(cat "$work/limit.err")"
[ "$(cat "$work/limit/chart.png")" = "old" ] || fail "size limit: the old file was changed"
[ "$(entries "$work/limit")" = "chart.png " ] || fail "size limit: the folder holds $(entries "$work/limit")"

# A full file system, on a small tmpfs in a private mount namespace.
if unshare -m true 2>/dev/null; then
    mkdir "$work/small"
    unshare -m bash -c '
        set -u
        small=$1 vp=$2 data=$3
        mount -t tmpfs -o size=64k tmpfs "$small" || exit 77
        printf old > "$small/chart.png"
        dd if=/dev/zero of="$small/fill" bs=4096 2>/dev/null
        out=$("$vp" --png "$small/chart.png" "$data" 2>"$small.err")
        code=$?
        status=0
        [ $code -eq 1 ] || { echo "FAIL: full file system: exit $code"; status=1; }
        [ "$out" = "Cannot write PNG file $small/chart.png: No space left on device" ] ||
            { echo "FAIL: full file system: wrote $out"; status=1; }
        [ ! -s "$small.err" ] || { echo "FAIL: full file system: standard error got $(cat "$small.err")"; status=1; }
        [ "$(cat "$small/chart.png")" = old ] || { echo "FAIL: full file system: the old file was changed"; status=1; }
        [ "$(ls -A "$small" | sort | tr "\n" " ")" = "chart.png fill " ] ||
            { echo "FAIL: full file system: the folder holds $(ls -A "$small")"; status=1; }
        exit $status
    ' full "$work/small" "$vp" "$data"
    code=$?
    if [ $code -eq 77 ]; then
        echo "full file system check skipped: no tmpfs can be mounted"
    elif [ $code -ne 0 ]; then
        failures=$((failures + 1))
    fi
else
    echo "full file system check skipped: no private mount namespace"
fi

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "png safety: all checks passed"
