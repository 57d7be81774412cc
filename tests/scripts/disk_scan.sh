#!/usr/bin/env bash
# The disk usage analysis run as a user runs it: a small tree drawn to a PNG
# (the first view, then the year view), and an empty tree, which has nothing
# to show.
set -u
vp=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Width and height from the PNG header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

expect_png() {
    local file=$1 size=$2
    if [ ! -s "$file" ]; then
        fail "$file was not written"
        return
    fi
    if [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
        fail "$file is not a PNG"
    fi
    local got
    got=$(png_size "$file")
    [ "$got" = "$size" ] || fail "$file is $got, expected $size"
}

tree=$work/tree
mkdir -p "$tree/docs/old" "$tree/src"
printf '%0100d' 0 > "$tree/readme.txt"
printf '%02000d' 0 > "$tree/src/main.c"
printf '%0300d' 0 > "$tree/src/util.c"
printf '%050d' 0 > "$tree/docs/old/notes"
touch "$tree/docs/empty.txt"

out=$("$vp" --png "$work/first.png" "$tree" 2>&1)
code=$?
[ $code -eq 0 ] || fail "first view: exit $code, output: $out"
[ -z "$out" ] || fail "first view wrote: $out"
expect_png "$work/first.png" 640x480

out=$("$vp" --png "$work/year.png" --keys x "$tree" 2>&1)
code=$?
[ $code -eq 0 ] || fail "year view: exit $code, output: $out"
expect_png "$work/year.png" 640x480
if cmp -s "$work/first.png" "$work/year.png"; then
    fail "the year view looks like the first view"
fi

out=$("$vp" --ega --png "$work/ega.png" --keys x "$tree" 2>&1)
code=$?
[ $code -eq 0 ] || fail "year view on 640x350: exit $code, output: $out"
expect_png "$work/ega.png" 640x350

# A trailing slash names the same tree.
out=$("$vp" --png "$work/slash.png" "$tree/" 2>&1)
code=$?
[ $code -eq 0 ] || fail "root with a slash: exit $code, output: $out"

mkdir -p "$work/empty/nothing/here"
out=$("$vp" --png "$work/empty.png" "$work/empty" 2>&1)
code=$?
[ $code -eq 1 ] || fail "empty tree: exit $code, expected 1"
[ "$out" = "No files found" ] || fail "empty tree wrote: '$out'"
[ ! -e "$work/empty.png" ] || fail "empty tree wrote a PNG"

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "disk scan: all checks passed"
