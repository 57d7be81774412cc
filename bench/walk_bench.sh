#!/usr/bin/env bash
# Times the disk scan against du and gdu on one synthetic tree, warm cache,
# best of 3 each, and prints the ratios; then peak memory and how fast Esc
# stops a walk.
#
#   bash bench/walk_bench.sh [BUILD_DIR]
#
# The tree (about 200k files in 20k directories, sparse) is built once and
# kept in ~/.cache/vantplot/walk-bench-tree (or VP_WALK_TREE), outside the
# source tree, whose own scan compare_pictures.sh draws.  A run that fails
# stops the script with exit status 1.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
tree=${VP_WALK_TREE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantplot/walk-bench-tree}
vp=$build/vp
walk_only=$build/bench/walk_only_bench
generator=$build/bench/walk_tree_gen

for program in "$vp" "$walk_only" "$generator"; do
    if [[ ! -x $program ]]; then
        echo "missing $program: build with -DVP_BENCH=ON first (tools/install-deps.sh --bench)" >&2
        exit 1
    fi
done

if [[ ! -f $tree.done ]]; then
    rm -rf "$tree"
    mkdir -p "$(dirname "$tree")"
    echo "building the tree in $tree ..."
    "$generator" "$tree"
    touch "$tree.done"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Seconds of the fastest of three runs of a command.
best_of_3() {
    local best="" start end
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        if ! "$@" >/dev/null 2>"$scratch/errors"; then
            echo "failed: $* ($(head -n 1 "$scratch/errors"))" >&2
            exit 1
        fi
        end=$(date +%s.%N)
        best=$(awk -v s="$start" -v e="$end" -v b="$best" \
            'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
    done
    echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Warm the cache.
du -sb "$tree" >/dev/null

# The whole program when the disk scan screens are built; the walk alone
# until then.
scan_png=$scratch/scan.png
if "$vp" --png "$scan_png" "$tree" >/dev/null 2>&1 && [[ -s $scan_png ]]; then
    ours_label="vp --png SCAN.png TREE"
    ours=("$vp" --png "$scan_png" "$tree")
else
    ours_label="walk_only_bench --walk-once TREE (the program cannot scan yet)"
    ours=("$walk_only" --walk-once "$tree")
fi

echo "tree: $tree ($(find "$tree" -type f | wc -l) files, $(find "$tree" -type d | wc -l) directories)"
t_ours=$(best_of_3 "${ours[@]}")
t_walk=$(best_of_3 "$walk_only" --walk-once "$tree")
t_du=$(best_of_3 du -sb "$tree")
echo "$ours_label: ${t_ours} s"
echo "walk alone:            ${t_walk} s"
echo "du -sb TREE:           ${t_du} s"
echo "ratio ours / du:       $(ratio "$t_ours" "$t_du")"
echo "ratio walk / du:       $(ratio "$t_walk" "$t_du")"
if command -v gdu >/dev/null 2>&1; then
    t_gdu=$(best_of_3 gdu -n -p "$tree")
    echo "gdu -n -p TREE:        ${t_gdu} s"
    echo "ratio ours / gdu:      $(ratio "$t_ours" "$t_gdu")"
else
    echo "gdu: not installed, skipped"
fi

# Maximum resident set size in MB of one run of a command.
peak_mb() {
    local report
    report=$scratch/time.txt
    /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1 || true
    awk -F: '/Maximum resident/ {printf "%.1f", $2 / 1024}' "$report"
}

if [[ -x /usr/bin/time ]]; then
    echo "peak memory of ours:   $(peak_mb "${ours[@]}") MB (target under 100 MB)"
    echo "peak memory of du:     $(peak_mb du -sb "$tree") MB"
else
    echo "/usr/bin/time: not installed, no memory figure"
fi

echo "Esc to end of walk (target under 50 ms):"
if ! VP_WALK_TREE=$tree "$walk_only" --benchmark_filter=BM_EscStop >"$scratch/esc.txt" 2>&1; then
    cat "$scratch/esc.txt" >&2
    echo "failed: walk_only_bench --benchmark_filter=BM_EscStop" >&2
    exit 1
fi
grep -E 'BM_EscStop' "$scratch/esc.txt"
