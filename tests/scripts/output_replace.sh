#!/usr/bin/env bash
# The files vp writes, as they end up: a report that cannot be written ends
# the run with 1 after one note (the views and the PNG are still made), and an
# output that replaces a file keeps that file's permission bits and, for the
# superuser, its owner and group.  A link at the output's path is replaced by
# the file and its target left alone.
#   bash output_replace.sh VP_BINARY SOURCE_DIR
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

tree=$work/tree
mkdir -p "$tree/sub"
printf '%0100d' 0 >"$tree/a.txt"
printf '%0300d' 0 >"$tree/sub/b.c"

# report_fails NAME REPORT REASON [RUNNER...]: the scan with --report REPORT
# ends with 1, says why in one note, and still writes its PNG.
report_fails() {
    local name=$1 report=$2 reason=$3
    shift 3
    rm -f "$work/fail.png"
    "$@" "$vp" --png "$work/fail.png" --report "$report" "$tree" >"$work/out" 2>"$work/err"
    local code=$?
    [ $code -eq 1 ] || fail "$name: exit $code, expected 1"
    [ ! -s "$work/out" ] || fail "$name: standard output got $(cat "$work/out")"
    [ "$(cat "$work/err")" = "vp: cannot write the report $report: $reason" ] ||
        fail "$name: standard error got '$(cat "$work/err")'"
    is_png "$work/fail.png" || fail "$name: no PNG written"
}

mkdir "$work/a-directory"
report_fails "a directory" "$work/a-directory" "Is a directory"
report_fails "a missing folder" "$work/missing/r.tsv" "No such file or directory"
if [ -c /dev/full ]; then
    report_fails "/dev/full" /dev/full "No space left on device"
    "$vp" --png /dev/null --report - "$tree" >/dev/full 2>"$work/err"
    code=$?
    [ $code -eq 1 ] || fail "--report - to /dev/full: exit $code, expected 1"
    [ "$(cat "$work/err")" = "vp: cannot write to standard output: No space left on device" ] ||
        fail "--report - to /dev/full: standard error got '$(cat "$work/err")'"
fi

# A full and a read-only file system, on small tmpfs mounts in a private
# mount namespace; the report already there stays as it was.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    mkdir "$work/full" "$work/readonly"
    export -f report_fails fail is_png
    export vp tree work
    unshare -m bash -c '
        set -u
        failures=0
        mount -t tmpfs -o size=64k tmpfs "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/readonly" || exit 77
        printf old >"$work/full/r.tsv"
        dd if=/dev/zero of="$work/full/fill" bs=4096 2>/dev/null
        printf old >"$work/readonly/r.tsv"
        mount -o remount,ro "$work/readonly" || exit 77
        report_fails "a full file system" "$work/full/r.tsv" "No space left on device"
        report_fails "a read-only file system" "$work/readonly/r.tsv" "Read-only file system"
        [ "$(cat "$work/full/r.tsv")" = old ] || fail "a full file system: the old report was changed"
        [ "$(cat "$work/readonly/r.tsv")" = old ] || fail "a read-only file system: the old report was changed"
        [ "$(ls -A "$work/full" | sort | tr "\n" " ")" = "fill r.tsv " ] ||
            fail "a full file system: the folder holds $(ls -A "$work/full")"
        exit $((failures > 0))
    '
    code=$?
    if [ $code -eq 77 ]; then
        echo "full and read-only file system checks skipped: no tmpfs can be mounted"
    elif [ $code -ne 0 ]; then
        failures=$((failures + 1))
    fi
else
    echo "full and read-only file system checks skipped: not root, or no private mount namespace"
fi

# The PNG and the report over files of several modes and, for the superuser,
# of another owner: "MODE OWNER:GROUP" before, and as found after.  The
# set-user and set-group bits are not taken over.
if [ "$(id -u)" -eq 0 ]; then
    owners="0:0 12345:23456"
else
    owners="$(id -u):$(id -g)"
fi
mkdir "$work/kept"
for owner in $owners; do
    for case in "600 600" "640 640" "604 604" "755 755" "4750 750" "444 444"; do
        set -- $case
        for kind in png report; do
            file=$work/kept/$kind-$1-${owner%:*}
            printf old >"$file"
            chmod "$1" "$file"
            [ "$(id -u)" -eq 0 ] && chown "$owner" "$file"
            if [ $kind = png ]; then
                "$vp" --png "$file" "$data" 2>"$work/err"
            else
                "$vp" --png /dev/null --report "$file" "$tree" 2>"$work/err"
            fi
            code=$?
            [ $code -eq 0 ] || fail "$kind over a file of mode $1 and owner $owner: exit $code ($(cat "$work/err"))"
            printf old | cmp -s - "$file" && fail "$kind over a file of mode $1 and owner $owner: not replaced"
            got=$(stat -c '%a %u:%g' "$file")
            [ "$got" = "$2 $owner" ] || fail "$kind over a file of mode $1 and owner $owner: now $got"
        done
    done
done

# Run as another user (the superuser checks that through setpriv), the
# user's own private file stays private.  The program must be in reach of
# that user: a build in a private folder is not.
as_user=(setpriv --reuid=12345 --regid=23456 --clear-groups)
chmod 755 "$work"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && "${as_user[@]}" "$vp" --version >/dev/null 2>&1; then
    mkdir "$work/user"
    printf old >"$work/user/r.png"
    chmod 600 "$work/user/r.png"
    cp "$data" "$work/user/data.txt"
    chown -R 12345:23456 "$work/user"
    "${as_user[@]}" "$vp" --png "$work/user/r.png" "$work/user/data.txt" 2>"$work/err"
    code=$?
    [ $code -eq 0 ] || fail "a user's own file: exit $code ($(cat "$work/err"))"
    got=$(stat -c '%a %u:%g' "$work/user/r.png")
    [ "$got" = "600 12345:23456" ] || fail "a user's own file: now $got"
    is_png "$work/user/r.png" || fail "a user's own file: not replaced by the PNG"
else
    echo "the check as another user skipped: not root, no setpriv, or the program is out of that user's reach"
fi

# A link at the path: replaced by the file, never followed.
for kind in png report; do
    mkdir "$work/link-$kind"
    printf 'keep me' >"$work/link-$kind/target"
    chmod 600 "$work/link-$kind/target"
    ln -s target "$work/link-$kind/out"
    if [ $kind = png ]; then
        "$vp" --png "$work/link-$kind/out" "$data"
    else
        "$vp" --png /dev/null --report "$work/link-$kind/out" "$tree"
    fi
    code=$?
    [ $code -eq 0 ] || fail "$kind over a link: exit $code"
    [ -f "$work/link-$kind/out" ] && [ ! -L "$work/link-$kind/out" ] || fail "$kind over a link: the link is still there"
    [ "$(cat "$work/link-$kind/target")" = "keep me" ] || fail "$kind over a link: its target was written"
done

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "output replace: all checks passed"
