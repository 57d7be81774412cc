#!/bin/bash
# --keys under a small address space: a text of huge repeat counts runs in
# little memory, and an allocation that fails while the command line is read
# ends with "Not enough memory." (exit 1) instead of an abort.
#   bash keys_memory.sh VP_BINARY SOURCE_DIR
set -u
vp=$1

# The sanitizers reserve terabytes of address space, so ulimit -v cannot
# apply to a sanitized build.
if ldd "$vp" 2>/dev/null | grep -q 'lib[a-z]*san' || grep -qa '__asan_init' "$vp"; then
    echo "SKIP: sanitized build"
    exit 77
fi
if ! (ulimit -v 1000000) 2>/dev/null; then
    echo "SKIP: ulimit -v is not available"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
    echo "FAIL: $*"
    status=1
}

printf '1 2\n3 4\n5 6\n' >"$work/data.txt"

repeat() {
    local text=$1 times=$2 all=""
    for ((i = 0; i < times; ++i)); do
        all+=$text
    done
    printf '%s' "$all"
}

# Runs vp with its address space limited to $1 KB; standard output and error
# go to $work/out and $work/err, the exit code is returned.
limited() {
    local kb=$1
    shift
    (ulimit -v "$kb" && exec "$vp" "$@") >"$work/out" 2>"$work/err"
}

# 130 KB of {Right 10000}, about the longest text one argument can carry: a
# hundred million keys, and a last key that shows the script was used up.
huge=$(repeat '{Right 10000}' 10000)B
limited 200000 --png "$work/huge.png" --keys "$huge" "$work/data.txt"
code=$?
[ "$code" -eq 0 ] || fail "huge counts under 200 MB: exit $code, $(head -c 200 "$work/err")"
"$vp" --png "$work/short.png" --keys '{Right 1000}B' "$work/data.txt"
cmp -s "$work/huge.png" "$work/short.png" || fail "huge counts: the screen differs from {Right 1000}B"

# A 130 KB text of keys that never repeat needs far more memory to hold than
# its own copy.  First find the least address space in which vp copies a
# command line of that length and answers --version; a little above it, the
# same length given as --keys cannot be held, and reading it must fail
# cleanly.
plain=$(repeat 'ab' 65000)
low=1024
high=262144
limited "$high" --version "$plain" || fail "--version under $high KB: exit $?"
while [ $((high - low)) -gt 16 ]; do
    middle=$(((low + high) / 2))
    if limited "$middle" --version "$plain" && [ "$(head -n 1 "$work/out")" = "Vantplot v1.0" ]; then
        high=$middle
    else
        low=$middle
    fi
done
limited $((high + 64)) --png "$work/plain.png" --keys "$plain" "$work/data.txt"
code=$?
[ "$code" -eq 1 ] || fail "no memory for --keys under $((high + 64)) KB: exit $code, $(head -c 200 "$work/err")"
[ "$(cat "$work/out")" = "Not enough memory." ] || fail "no memory for --keys: output $(head -c 200 "$work/out")"
[ ! -s "$work/err" ] || fail "no memory for --keys: standard error $(head -c 200 "$work/err")"
[ ! -e "$work/plain.png" ] || fail "no memory for --keys: a PNG was written"

exit $status
