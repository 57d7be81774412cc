#!/usr/bin/env bash
# Reading a scan export of a million files: our reader (as a load reads it:
# every event, its totals, hard links once) against ncdu and gdu loading the
# same file, side by side in one hyperfine run on one pinned core, with the
# peak memory of each; then the writer's and reader's own throughput
# (scan_export_bench's Google Benchmark cases).
#
#   bash bench/scan_export_bench.sh [BUILD_DIR]
#
# The file is ncdu -o of the million-file tree of walk_bench.sh (100k
# directories of ten files, built once in ~/.cache/vantplot or
# VP_WALK_TREE_1M).  VP_BENCH_RUNS sets the runs a command (default 10,
# after 2 warm-ups); VP_BENCH_CORE the core (default 2).  Needs hyperfine,
# /usr/bin/time, ncdu and gdu.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantplot
tree=${VP_WALK_TREE_1M:-$cache/walk-bench-tree-1m}
runs=${VP_BENCH_RUNS:-10}
core=${VP_BENCH_CORE:-2}
bench=$build/bench/scan_export_bench
generator=$build/bench/walk_tree_gen

for program in "$bench" "$generator"; do
    if [[ ! -x $program ]]; then
        echo "missing $program: build with -DVP_BENCH=ON first (tools/install-deps.sh --bench)" >&2
        exit 1
    fi
done
for program in hyperfine /usr/bin/time ncdu gdu; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "missing $program (tools/install-deps.sh --compare)" >&2
        exit 1
    fi
done

if [[ ! -f $tree.done ]]; then
    rm -rf "$tree"
    mkdir -p "$(dirname "$tree")"
    echo "building the tree in $tree ..."
    "$generator" --directories 100000 "$tree"
    touch "$tree.done"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export_file=$scratch/tree.json
ncdu --ignore-config -0 -o "$export_file" "$tree" 2>/dev/null
echo "the export: $(stat -c %s "$export_file") bytes, ncdu -o of $tree"
"$bench" --read "$export_file"

pin="taskset -c $core"
hyperfine -N -w 2 -r "$runs" --export-csv "$scratch/times.csv" \
    -n "vp reader" "$pin $bench --read $export_file" \
    -n "ncdu -f -o /dev/null" "$pin ncdu --ignore-config -f $export_file -o /dev/null" \
    -n "gdu -f -n -s" "$pin gdu -f $export_file -n -p -s" >"$scratch/hyperfine.txt" 2>&1 || {
    cat "$scratch/hyperfine.txt" >&2
    exit 1
}
# hyperfine's CSV: command,mean,stddev,median,user,system,min,max
ours=$(awk -F, 'NR == 2 { print $2 }' "$scratch/times.csv")
echo
printf '%-22s %10s %10s %12s\n' "reading the export" "mean s" "vs vp" "peak MB"
tail -n +2 "$scratch/times.csv" | while IFS=, read -r name mean _; do
    case $name in
    "vp reader") command=("$bench" --read "$export_file") ;;
    "ncdu -f -o /dev/null") command=(ncdu --ignore-config -f "$export_file" -o /dev/null) ;;
    *) command=(gdu -f "$export_file" -n -p -s) ;;
    esac
    peak=$(/usr/bin/time -f %M "${command[@]}" 2>&1 >/dev/null | tail -n 1)
    printf '%-22s %10.3f %9.2fx %12.1f\n' "$name" "$mean" "$(echo "$mean / $ours" | bc -l)" "$(echo "$peak / 1024" | bc -l)"
done

echo
echo "writer and reader throughput (synthetic export, 1.1M entries):"
$pin "$bench" --benchmark_min_time=1 2>/dev/null | grep BM_
