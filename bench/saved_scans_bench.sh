#!/usr/bin/env bash
# Saved scans and folders, in one run on the million-file tree (100k
# directories of ten files, built once in ~/.cache/vantplot):
#   - vp --export against the walk alone, ncdu -o and gdu -o (hyperfine,
#     warm cache, side by side);
#   - vp --load of that export against ncdu -f FILE -o /dev/null;
#   - the folder keys on the scan held in memory (disk_scan_bench:
#     F, a digit opening the largest folder, U);
#   - peak memory (/usr/bin/time): the scan, the load, and a chain of 40,000
#     nested directories with a file at every level.
#
#   bash bench/saved_scans_bench.sh [BUILD_DIR]
#
# VP_BENCH_RUNS sets the runs a command (default 10, after 2 warm-ups).
# The exports are written to a temporary directory on the disk (not a
# tmpfs), so --export pays for its fsync.  Needs hyperfine, /usr/bin/time,
# ncdu and gdu.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantplot
runs=${VP_BENCH_RUNS:-10}
vp=$build/vp
generator=$build/bench/walk_tree_gen
disk_bench=$build/bench/disk_scan_bench

for program in "$vp" "$generator" "$disk_bench"; do
    if [[ ! -x $program ]]; then
        echo "missing $program: build with -DVP_BENCH=ON first (tools/install-deps.sh --bench)" >&2
        exit 1
    fi
done
for program in hyperfine /usr/bin/time ncdu gdu; do
    command -v "$program" >/dev/null 2>&1 || { echo "missing $program (tools/install-deps.sh --compare)" >&2; exit 1; }
done

source "$here/bench/walk_trees.sh"
tree=$cache/walk-bench-tree-1m
chain=$cache/walk-bench-deep-files-40k
build_tree "$tree" --directories 100000
build_tree "$chain" --deep-files 40000
du -sb "$tree" >/dev/null 2>&1 || true  # warm the cache

scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/vp-saved-scans-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max.  Prints
# each command's mean and its ratio to the first.
table() {
    awk -F, 'NR == 2 { base = $2 } NR > 1 { printf "  %-34s %9.1f ms %7.2fx\n", $1, $2 * 1000, $2 / base }' "$1"
}

echo "tree: $tree ($(find "$tree" -type f | wc -l) files, $(find "$tree" -type d | wc -l) directories)"
echo
echo "saving a scan (the ratio is to the walk alone):"
hyperfine -N -w 2 -r "$runs" --export-csv "$scratch/save.csv" \
    -n "vp (the walk alone)" "$vp --png /dev/null $tree" \
    -n "vp --export FILE" "$vp --png /dev/null --export $scratch/vp.json $tree" \
    -n "ncdu -o FILE" "ncdu --ignore-config -o $scratch/ncdu.json $tree" \
    -n "gdu -o FILE" "gdu -n -o $scratch/gdu.json $tree" >"$scratch/save.txt" 2>&1 ||
    { cat "$scratch/save.txt" >&2; exit 1; }
table "$scratch/save.csv"
echo "  the files: vp $(stat -c %s "$scratch/vp.json") bytes, ncdu $(stat -c %s "$scratch/ncdu.json"), gdu $(stat -c %s "$scratch/gdu.json")"

echo
echo "reading vp's export back (the ratio is to vp --load):"
hyperfine -N -w 2 -r "$runs" --export-csv "$scratch/load.csv" \
    -n "vp --load FILE" "$vp --png /dev/null --load $scratch/vp.json" \
    -n "ncdu -f FILE -o /dev/null" "ncdu --ignore-config -f $scratch/vp.json -o /dev/null" \
    -n "vp --load (ncdu's file)" "$vp --png /dev/null --load $scratch/ncdu.json" \
    -n "ncdu -f (its own file) -o /dev/null" "ncdu --ignore-config -f $scratch/ncdu.json -o /dev/null" \
    >"$scratch/load.txt" 2>&1 || { cat "$scratch/load.txt" >&2; exit 1; }
table "$scratch/load.csv"

echo
echo "the folder keys on the scan in memory (target: a folder opened within 100 ms):"
VP_WALK_TREE=$tree "$disk_bench" --benchmark_filter='BM_Folder|BM_OpenFolder' --benchmark_color=false 2>/dev/null |
    grep -E '^BM_' | sed 's/^/  /'

echo
echo "peak memory (MB):"
peak() {
    /usr/bin/time -f '%M' -o "$scratch/peak" "$@" >/dev/null 2>&1 || true
    awk '{ printf "%.1f", $1 / 1024 }' "$scratch/peak"
}
printf '  %-44s %8s\n' "vp, 1M files in 100k directories" "$(peak "$vp" --png /dev/null "$tree")"
printf '  %-44s %8s\n' "vp --export, the same" "$(peak "$vp" --png /dev/null --export "$scratch/vp.json" "$tree")"
printf '  %-44s %8s\n' "vp --load of its export" "$(peak "$vp" --png /dev/null --load "$scratch/vp.json")"
printf '  %-44s %8s\n' "vp, a chain of 40,000 with a file a level" "$(peak "$vp" --png /dev/null "$chain")"
printf '  %-44s %8s\n' "du -sb, the same chain" "$(peak du -sb "$chain")"
