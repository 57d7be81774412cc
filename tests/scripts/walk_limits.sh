#!/usr/bin/env bash
# The disk scan at the limits a user may set, run as a user runs it: with
# few file descriptors every file is still read (or the scan says why and
# fails), with little memory the run ends with "Not enough memory." and never
# shows part of the tree as the whole; and where mounts are allowed, a bind
# mount of the tree inside itself is counted once.
set -u
vp=$1
work=$(mktemp -d)
failures=0
bound=""
cleanup() {
    [[ -n $bound ]] && umount "$bound" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A tree of 400 directories three deep, each with a few files.
tree=$work/tree
for a in 0 1 2 3; do
    for b in 0 1 2 3 4 5 6 7 8 9; do
        for c in 0 1 2 3 4 5 6 7 8 9; do
            mkdir -p "$tree/a$a/b$b/c$c"
        done
    done
done
find "$tree" -type d -exec sh -c 'for d; do printf x >"$d/one.txt"; printf yy >"$d/two.c"; done' sh {} +

"$vp" --report "$work/whole.tsv" --png "$work/whole.png" "$tree" >/dev/null 2>"$work/whole.err" ||
    fail "the unlimited scan failed: $(cat "$work/whole.err")"
files=$(find "$tree" -type f | wc -l)
bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
grep -qx "total	files	$files" "$work/whole.tsv" || fail "the unlimited scan did not count $files files"

# Runs a command with no descriptor open but the standard three (a test
# runner may hand down more), under a descriptor limit.
with_descriptors() {
    local limit=$1
    shift
    (
        for fd in /proc/$BASHPID/fd/*; do
            fd=${fd##*/}
            [[ $fd -gt 2 ]] && eval "exec $fd>&-"
        done
        ulimit -n "$limit" && exec "$@"
    )
}

# A sanitizer build's own checks open a pipe as threads start, and reserve
# far more memory than any limit below: the limits are then not tried.
limits_n="6 8 10 32"
limits_v="400000 200000 120000 80000 60000 $(seq -s ' ' 40000 -2000 6000)"
if ldd "$vp" 2>/dev/null | grep -Eq 'lib(asan|ubsan|tsan)'; then
    echo "a sanitizer build: the descriptor and memory limits are not tried"
    limits_n=""
    limits_v=""
fi

# Few descriptors, many threads: every file read, exit 0, no note; or a note
# that the scan is partial and exit 1.
for limit in $limits_n; do
    out=$(with_descriptors "$limit" "$vp" --threads 16 --report "$work/n$limit.tsv" --png "$work/n$limit.png" "$tree" 2>"$work/n$limit.err")
    code=$?
    if [[ $code -eq 0 ]]; then
        cmp -s "$work/whole.tsv" "$work/n$limit.tsv" || fail "ulimit -n $limit: exit 0 with another report"
        [[ ! -s $work/n$limit.err ]] || fail "ulimit -n $limit: exit 0 with notes: $(cat "$work/n$limit.err")"
    elif [[ $code -eq 1 ]] && grep -q '^vp: the scan is partial' "$work/n$limit.err"; then
        echo "ulimit -n $limit: partial, as it says: $(cat "$work/n$limit.err")"
    else
        fail "ulimit -n $limit: exit $code, output '$out', notes: $(cat "$work/n$limit.err")"
    fi
done
# Six descriptors are what a scan needs: the three standard ones, the root,
# and two for walking.
[[ -z $limits_n ]] || cmp -s "$work/whole.tsv" "$work/n6.tsv" || fail "ulimit -n 6 did not read the whole tree"

# Little memory: the whole tree, or "Not enough memory." and exit 1; never a
# part of the tree with exit 0.  Limits at which the program cannot even
# start (a sanitizer build reserves far more) are passed over.
ran_out=0
for limit in $limits_v; do
    if ! (ulimit -v "$limit" && "$vp" --version >/dev/null 2>&1); then
        continue
    fi
    out=$(ulimit -v "$limit" && "$vp" --report "$work/v.tsv" --png "$work/v.png" "$tree" 2>"$work/v.err")
    code=$?
    if [[ $code -eq 0 ]]; then
        cmp -s "$work/whole.tsv" "$work/v.tsv" || fail "ulimit -v $limit: exit 0 with another report"
    elif [[ $code -eq 1 && $out == "Not enough memory." ]]; then
        ran_out=$((ran_out + 1))
    else
        fail "ulimit -v $limit: exit $code, output '$out', notes: $(cat "$work/v.err")"
    fi
    rm -f "$work/v.tsv" "$work/v.png"
done
# Less memory leaves fewer threads started, so the walk may well fit in
# less: some limit between has to end with the message all the same.
if [[ -n $limits_v ]]; then
    echo "ulimit -v: $ran_out limits ended with \"Not enough memory.\""
    [[ $ran_out -gt 0 ]] || fail "no memory limit ended with \"Not enough memory.\""
fi

# A bind mount of the tree below itself: not entered, counted once, noted.
# Needs the right to mount in a namespace of its own (root, or a container
# that allows it); otherwise this part is skipped.
mounts=skipped
if [[ $(id -u) -eq 0 ]] && unshare -m --propagation private true 2>/dev/null; then
    mkdir "$tree/a0/loop"
    if unshare -m --propagation private sh -c '
        mount --bind "$1" "$1/a0/loop" || exit 77
        "$2" --report "$3/bound.tsv" --png "$3/bound.png" "$1" 2>"$3/bound.err"' sh "$tree" "$vp" "$work"; then
        mounts=tried
        grep -q "^directory	.*/a0/loop[/	]" "$work/bound.tsv" && fail "the bind mount was entered"
        grep -qx "total	files	$files" "$work/bound.tsv" || fail "the bind mount changed the count of files"
        grep -qx "total	bytes	$bytes" "$work/bound.tsv" || fail "the bind mount changed the bytes"
        grep -qx 'vp: 1 mount point of the same file system was not entered' "$work/bound.err" ||
            fail "no note on the bind mount: $(cat "$work/bound.err")"
    elif [[ $? -ne 77 ]]; then
        fail "the scan with a bind mount failed: $(cat "$work/bound.err" 2>/dev/null)"
    fi
    rmdir "$tree/a0/loop"
fi
echo "bind mount: $mounts"

if [[ $failures -ne 0 ]]; then
    exit 1
fi
echo "walk limits: all checks passed"
