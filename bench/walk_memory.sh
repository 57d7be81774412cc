#!/usr/bin/env bash
# Peak memory of a disk scan on the trees that stress the walk's memory:
# directories nested 5000, 20000 and 40000 deep, the 40000-deep chain with a
# file at every level (every level a directory of the tables), one
# directory of a million empty files, and the million files in 100k
# directories of the walk benchmarks (~/.cache/vantplot, built when missing).  Each is scanned by the whole program (vp --png) and
# its peak resident set is printed against the target.
#
#   bash bench/walk_memory.sh [BUILD_DIR]
#
# The trees are built in a fresh temporary directory and removed at the
# end, unless VP_MEMORY_TREES names a directory to keep them in between
# runs.  Needs /usr/bin/time.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
vp=$build/vp
generator=$build/bench/walk_tree_gen

for program in "$vp" "$generator"; do
    if [[ ! -x $program ]]; then
        echo "missing $program: build with Google Benchmark installed first" >&2
        exit 1
    fi
done
if [[ ! -x /usr/bin/time ]]; then
    echo "/usr/bin/time: not installed" >&2
    exit 1
fi

if [[ -n ${VP_MEMORY_TREES:-} ]]; then
    trees=$VP_MEMORY_TREES
    mkdir -p "$trees"
else
    trees=$(mktemp -d /tmp/vp-walk-memory-XXXXXX)
fi
png=$(mktemp /tmp/vp-walk-memory-XXXXXX.png)
trap 'rm -f "$png"; [[ -n ${VP_MEMORY_TREES:-} ]] || rm -rf "$trees"' EXIT

# Builds a tree once: SHAPE is "deep", "deep-files" or "wide".
tree_of() {
    local shape=$1 count=$2 path=$trees/$1-$2
    if [[ ! -f $path.done ]]; then
        rm -rf "$path"
        "$generator" "--$shape" "$count" "$path" >/dev/null
        touch "$path.done"
    fi
    echo "$path"
}

# "PEAK_MB SECONDS EXIT" of one run of a command.  time writes a line of
# its own before the figures when the command fails.
measure() {
    local report code=0
    report=$(mktemp)
    /usr/bin/time -f '%M %e' -o "$report" "$@" >/dev/null 2>&1 || code=$?
    tail -n 1 "$report" | awk -v code="$code" '{ printf "%.1f %.2f %d\n", $1 / 1024, $2, code }'
    rm -f "$report"
}

printf '%-28s %10s %9s %5s %s\n' "tree" "peak MB" "seconds" "exit" "target"
failed=0
report_row() {
    local label=$1 tree=$2 target=$3 peak seconds code
    du -sb "$tree" >/dev/null  # warm cache: the seconds are the walk's, not the disk's
    read -r peak seconds code < <(measure "$vp" --png "$png" "$tree")
    local verdict="under $target MB"
    if awk -v p="$peak" -v t="$target" 'BEGIN { exit !(p >= t) }' || [[ $code != 0 ]]; then
        verdict="OVER $target MB or failed"
        failed=1
    fi
    printf '%-28s %10s %9s %5s %s\n' "$label" "$peak" "$seconds" "$code" "$verdict"
}

du_peak() {
    local peak seconds code
    read -r peak seconds code < <(measure du -sb "$1")
    echo "$peak"
}

for depth in 5000 20000 40000; do
    tree=$(tree_of deep "$depth")
    report_row "depth $depth" "$tree" 64
done
echo "du -sb at depth 40000: $(du_peak "$(tree_of deep 40000)") MB"
tree=$(tree_of deep-files 40000)
report_row "depth 40000, a file a level" "$tree" 64
echo "du -sb at depth 40000, a file a level: $(du_peak "$tree") MB"
tree=$(tree_of wide 1000000)
report_row "1000000 files in one dir" "$tree" 96
echo "du -sb on 1000000 files: $(du_peak "$tree") MB"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantplot
source "$here/bench/walk_trees.sh"
build_tree "$cache/walk-bench-tree-1m" --directories 100000
report_row "1M files, 100k dirs" "$cache/walk-bench-tree-1m" 64
echo "du -sb on 1M files, 100k dirs: $(du_peak "$cache/walk-bench-tree-1m") MB"
exit "$failed"
