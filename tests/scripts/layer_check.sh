#!/usr/bin/env bash
# The layer check on small made-up trees: an include of a lower layer or of
# its own passes, one that runs up a layer or across to a layer beside it
# fails and names the file, the tests of a layer are held to its rule
# (through the shared helpers they include too), a listed exception lets its
# include through, and an exception that no file needs any more fails too.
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
        mkdir -p "$(dirname "$root/$file")"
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

# text, data and diskscan stand side by side: none includes another.
for pair in data/a.cpp:text/number_format.h text/a.h:data/data_sets.h diskscan/a.cpp:data/data_sets.h \
    data/a.cpp:diskscan/usage_tables.h; do
    root=$(tree "beside-${pair//[\/:.]/-}" "$pair")
    check "$root" ""
    [ "$code" -ne 0 ] || fail "an include across to a layer beside passed: $pair"
done
case "$out" in
*"data/a.cpp includes diskscan/usage_tables.h, from the diskscan layer beside data"*) ;;
*) fail "the include across is not named: $out" ;;
esac

# The tests of a layer: their own layer and those below, their own
# folder's helpers and the shared ones, which are held to the rule of every
# layer whose tests include them.
root=$(tree tests-clean tests/chart/a_test.cpp:data/data_sets.h tests/chart/a_test.cpp:tests/chart/fixture.h \
    tests/chart/fixture.h:chart/chart_driver.h tests/text/b_test.cpp:tests/support/tree.h \
    tests/support/tree.h:platform/dir_search.h tests/support/tree.h:rows.h tests/support/rows.h:platform/screen.h \
    tests/app/c_test.cpp:tests/support/run.h tests/support/run.h:app/program.h)
check "$root" ""
[ "$code" -eq 0 ] || fail "the tests' own includes: exit code $code ($out)"

root=$(tree tests-up tests/data/a_test.cpp:app/program.h)
check "$root" ""
[ "$code" -ne 0 ] || fail "a data test that includes app/ passed"
case "$out" in
*"tests/data/a_test.cpp includes app/program.h, from the app layer above data"*) ;;
*) fail "the test's upward include is not named: $out" ;;
esac

root=$(tree tests-helper tests/data/a_test.cpp:tests/support/run.h tests/app/b_test.cpp:tests/support/run.h \
    tests/support/run.h:steps.h tests/support/steps.h:app/program.h)
check "$root" ""
[ "$code" -ne 0 ] || fail "a data test that reaches app/ through shared helpers passed"
case "$out" in
*"tests/data/a_test.cpp includes tests/support/run.h, which includes tests/support/steps.h, which includes app/program.h, from the app layer above data"*) ;;
*) fail "the helpers' upward include is not named: $out" ;;
esac
case "$out" in
*"tests/app/b_test.cpp"*) fail "the app test's include of the same helpers was refused: $out" ;;
esac

for pair in tests/data/a_test.cpp:tests/chart/fixture.h tests/support/a.h:tests/app/run.h data/a.cpp:tests/support/a.h; do
    root=$(tree "helper-${pair//[\/:.]/-}" "$pair")
    check "$root" ""
    [ "$code" -ne 0 ] || fail "a helper included out of its place passed: $pair"
done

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
