#!/usr/bin/env bash
# The layer check on small made-up trees: an include of a lower layer or of
# its own passes, one that runs up a layer fails and names the file, a
# listed exception lets its include through, and an exception that no file
# needs any more fails too.
#   bash layer_check.sh CMAKE SOURCE_DIR
set -u
cmake=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# tree NAME FILE:INCLUDE...: a tree whose files each include one header.
tree() {
    local root="$work/$1"
    shift
    mkdir -p "$root"/{platform,text,data,diskscan,chart,app}
    for entry in "$@"; do
        local file=${entry%%:*} header=${entry#*:}
        printf '#include <string>\n#include "%s"\n' "$header" >>"$root/$file"
    done
    echo "$root"
}

# check ROOT EXCEPTIONS: runs the check; sets code and out.
check() {
    out=$("$cmake" -DVP_SOURCE_DIR="$1" "-DVP_LAYER_EXCEPTIONS=$2" -P "$source_dir/cmake/check_layers.cmake" 2>&1)
    code=$?
}

root=$(tree clean text/a.cpp:platform/screen.h chart/b.h:data/data_sets.h chart/b.cpp:chart/b.h \
    app/c.cpp:diskscan/usage_tables.h app/d.cpp:text/path_text.h diskscan/e.cpp:some/other.h)
check "$root" ""
[ "$code" -eq 0 ] || fail "downward includes: exit code $code ($out)"

root=$(tree upward text/a.cpp:platform/screen.h data/b.cpp:chart/plot_frame.h)
check "$root" ""
[ "$code" -ne 0 ] || fail "an upward include passed"
case "$out" in
*"data/b.cpp includes chart/plot_frame.h"*) ;;
*) fail "the upward include is not named: $out" ;;
esac

root=$(tree header platform/a.h:app/program.h)
check "$root" ""
[ "$code" -ne 0 ] || fail "an upward include in a header passed"

root=$(tree excepted diskscan/w.cpp:app/key_loop.h)
check "$root" "diskscan/w.cpp:app/key_loop.h"
[ "$code" -eq 0 ] || fail "a listed exception failed: $out"

check "$root" "diskscan/w.cpp:app/key_loop.h;diskscan/gone.cpp:app/program.h"
[ "$code" -ne 0 ] || fail "an exception no file needs passed"
case "$out" in
*"diskscan/gone.cpp:app/program.h"*) ;;
*) fail "the stale exception is not named: $out" ;;
esac

# The real tree, with its own list.
out=$("$cmake" -DVP_SOURCE_DIR="$source_dir" -P "$source_dir/cmake/check_layers.cmake" 2>&1)
[ $? -eq 0 ] || fail "the source tree: $out"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "layer check test passed"
