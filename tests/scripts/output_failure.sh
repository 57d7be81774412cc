#!/usr/bin/env bash
# A standard output that takes no bytes (/dev/full): the run fails with
# exit 1 and says so in one line on standard error.
#   bash output_failure.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
source_dir=$2
if [ ! -c /dev/full ]; then
    echo "output failure check skipped: no /dev/full"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

check() {
    local name=$1
    shift
    "$@" > /dev/full 2> "$work/err"
    local code=$?
    [ $code -eq 1 ] || fail "$name: exit $code, expected 1"
    local lines
    lines=$(wc -l < "$work/err")
    [ "$lines" -eq 1 ] || fail "$name: $lines lines on standard error: $(cat "$work/err")"
    grep -q '^vp: .*No space left on device$' "$work/err" || fail "$name: standard error got $(cat "$work/err")"
}

check "--version" "$vp" --version
check "--help" "$vp" --help
: > "$work/empty.txt"
check "a message" "$vp" --png "$work/o.png" "$work/empty.txt"
check "--png -" "$vp" --png - "$source_dir/examples/six-sets.txt"

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "output failure: all checks passed"
