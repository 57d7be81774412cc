#!/usr/bin/env bash
# Draws the same screens with two builds of the program and reports every
# picture that differs: a speed-up must not change a single pixel.
#
#   bash bench/compare_pictures.sh OLD_VP NEW_VP [TREE...]
#
# The screens: every example in every chart kind on both screen sizes, and
# the disk usage views (by extension and directory, then by year) of each
# TREE (default: the source tree and the benchmark tree of walk_bench.sh when
# it exists).  The pictures that differ are kept in a folder it names.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_VP NEW_VP [TREE...]" >&2
    exit 2
fi
old=$1
new=$2
shift 2
trees=("$@")
if [[ ${#trees[@]} -eq 0 ]]; then
    trees=("$here")
    bench_tree=${VP_WALK_TREE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantplot/walk-bench-tree}
    [[ -f $bench_tree.done ]] && trees+=("$bench_tree")
fi

scratch=$(mktemp -d)
differences=$(mktemp -d)
trap 'rm -rf "$scratch"; rmdir "$differences" 2>/dev/null' EXIT
compared=0
differing=0

# Runs both builds with the same arguments from the source tree's root and
# compares the pictures they write.
compare() {
    local name=$1
    shift
    (cd "$here" && "$old" --png "$scratch/old.png" "$@" >/dev/null 2>&1)
    (cd "$here" && "$new" --png "$scratch/new.png" "$@" >/dev/null 2>&1)
    compared=$((compared + 1))
    if ! cmp -s "$scratch/old.png" "$scratch/new.png"; then
        differing=$((differing + 1))
        echo "differs: $name ($*)"
        cp "$scratch/old.png" "$differences/$compared-old.png" 2>/dev/null
        cp "$scratch/new.png" "$differences/$compared-new.png" 2>/dev/null
    fi
    rm -f "$scratch/old.png" "$scratch/new.png"
}

for screen in "" --ega; do
    for example in "$here"/examples/*.txt; do
        file=examples/$(basename "$example")
        for keys in "" B S C I P N "I{Right 3}"; do
            compare "$file keys '$keys' $screen" ${screen:+"$screen"} ${keys:+--keys "$keys"} "$file"
        done
    done
    for tree in "${trees[@]}"; do
        compare "$tree $screen" ${screen:+"$screen"} "$tree"
        compare "$tree by year $screen" ${screen:+"$screen"} --keys " " "$tree"
    done
done

echo "$compared screens compared, $differing differ"
[[ $differing -eq 0 ]] || echo "the pictures that differ: $differences"
[[ $differing -eq 0 ]]
