#!/bin/sh
# The data file from standard input and from a pipe given by name, and a
# message written exactly as the user sees it.
#   bash data_input.sh VP_BINARY SOURCE_DIR
set -u
vp=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
    echo "FAIL: $*"
    status=1
}

printf '1 2\n3 4\n5 6\n' | "$vp" --png "$work/stdin.png" -
code=$?
[ "$code" -eq 0 ] || fail "standard input: exit $code"
[ -s "$work/stdin.png" ] || fail "standard input: no PNG written"

if [ -n "${BASH_VERSION:-}" ]; then
    "$vp" --png "$work/pipe.png" <(printf '1\r\n2\r\n')
    code=$?
    [ "$code" -eq 0 ] || fail "named pipe: exit $code"
    [ -s "$work/pipe.png" ] || fail "named pipe: no PNG written"
fi

printf '1 2\n\n3 4x%%\n' | "$vp" --png "$work/error.png" - >"$work/out.txt"
code=$?
[ "$code" -eq 1 ] || fail "error in number: exit $code"
printf 'Error in number, line 2\n4x' | cmp -s - "$work/out.txt" || fail "error in number: output $(od -c "$work/out.txt")"
[ ! -e "$work/error.png" ] || fail "error in number: a PNG was written"

printf '' | "$vp" --png "$work/empty.png" - >"$work/out.txt"
code=$?
[ "$code" -eq 1 ] || fail "empty input: exit $code"
printf 'No points to plot\n' | cmp -s - "$work/out.txt" || fail "empty input: output $(cat "$work/out.txt")"

exit $status
