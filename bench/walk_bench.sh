#!/usr/bin/env bash
# Times the disk scan against du, gdu and ncdu in one run, warm cache, and
# prints the ratios: on the synthetic tree (about 200k files in 20k
# directories), then the same pinned to one core, then on /usr, then on a
# tree of a million files in 100k directories.  Also CPU time, peak memory,
# what the tables hold a directory and a file, how soon a walk under way
# stops, and what the live progress costs.
#
#   bash bench/walk_bench.sh [BUILD_DIR]
#
# The trees are built once and kept in ~/.cache/vantplot (or VP_WALK_TREE
# and VP_WALK_TREE_1M), outside the source tree, whose own scan
# compare_pictures.sh draws.  VP_BENCH_RUNS sets the runs a command
# (default 10, after 2 warm-ups); VP_SKIP_1M=1 leaves out the million-file
# tree.  Needs hyperfine and /usr/bin/time; du, gdu and ncdu are compared
# when installed (apt-get install gdu ncdu).  A run that fails stops the
# script with exit status 1.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantplot
tree=${VP_WALK_TREE:-$cache/walk-bench-tree}
tree_1m=${VP_WALK_TREE_1M:-$cache/walk-bench-tree-1m}
runs=${VP_BENCH_RUNS:-10}
vp=$build/vp
walk_only=$build/bench/walk_only_bench
generator=$build/bench/walk_tree_gen

for program in "$vp" "$walk_only" "$generator"; do
    if [[ ! -x $program ]]; then
        echo "missing $program: build with -DVP_BENCH=ON first (tools/install-deps.sh --bench)" >&2
        exit 1
    fi
done
for program in hyperfine /usr/bin/time; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "missing $program" >&2
        exit 1
    fi
done

# build_tree ROOT [ARGUMENTS]: the tree built once.
source "$here/bench/walk_trees.sh"
build_tree "$tree"
[[ ${VP_SKIP_1M:-0} == 1 ]] || build_tree "$tree_1m" --directories 100000

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }

# The commands compared on a tree, one a line: a label, a tab, the command.
commands_for() {
    local root=$1
    printf 'vp\t%s\n' "$vp --png $scratch/scan.png $root"
    printf 'vp --report\t%s\n' "$vp --report /dev/null --png $scratch/scan.png $root"
    have du && printf 'du -sb\t%s\n' "du -sb $root"
    have gdu && printf 'gdu -n -p\t%s\n' "gdu -n -p $root"
    have ncdu && printf 'ncdu -o\t%s\n' "ncdu -o /dev/null $root"
    return 0
}

# Times the commands of a tree in one hyperfine run (PREFIX, such as
# "taskset -c 0", goes in front of each) and prints the mean wall time, the
# CPU time (user + system) and the ratios to du and gdu.
compare() {
    local title=$1 root=$2 prefix=$3
    local -a labels=() commands=()
    while IFS=$'\t' read -r label command; do
        labels+=("$label")
        commands+=("$prefix$command")
    done < <(commands_for "$root")
    local csv=$scratch/times.csv
    if ! hyperfine -N -w 2 -r "$runs" --export-csv "$csv" "${commands[@]}" >"$scratch/hyperfine.txt" 2>&1; then
        cat "$scratch/hyperfine.txt" >&2
        echo "failed: hyperfine on $root" >&2
        exit 1
    fi
    echo
    echo "== $title: $root"
    # hyperfine's CSV: command,mean,stddev,median,user,system,min,max
    awk -F, -v names="$(printf '%s|' "${labels[@]}")" '
        BEGIN { n = split(names, label, "|") }
        NR > 1 { i = NR - 1; wall[i] = $2 * 1000; cpu[i] = ($5 + $6) * 1000; sd[i] = $3 * 1000
                 if (label[i] == "du -sb") du = i; if (label[i] == "gdu -n -p") gdu = i }
        END {
            printf "%-12s %10s %8s %10s %8s %8s %8s\n", "", "wall ms", "+-", "CPU ms", "/du", "CPU/du", "/gdu"
            for (i = 1; i < NR; ++i) {
                r = du ? sprintf("%.2f", wall[i] / wall[du]) : "-"
                c = du ? sprintf("%.2f", cpu[i] / cpu[du]) : "-"
                g = gdu ? sprintf("%.2f", wall[i] / wall[gdu]) : "-"
                printf "%-12s %10.1f %8.1f %10.1f %8s %8s %8s\n", label[i], wall[i], sd[i], cpu[i], r, c, g
            }
        }' "$csv"
}

# Peak resident memory in MB of one run of each command.
memory() {
    local root=$1
    echo "peak memory (MB) on $root:"
    while IFS=$'\t' read -r label command; do
        /usr/bin/time -f '%M' -o "$scratch/peak" $command >/dev/null 2>&1 || true
        awk -v l="$label" '{ printf "  %-12s %8.1f\n", l, $1 / 1024 }' "$scratch/peak"
    done < <(commands_for "$root")
}

du -sb "$tree" >/dev/null 2>&1 || true  # warm the cache
echo "tree: $tree ($(find "$tree" -type f | wc -l) files, $(find "$tree" -type d | wc -l) directories)"
echo "cores: $(nproc), vp reads with one thread a core unless --threads says otherwise"
compare "all cores" "$tree" ""
compare "one core (taskset -c 0)" "$tree" "taskset -c 0 "
memory "$tree"
compare "all cores" /usr ""
memory /usr
if [[ ${VP_SKIP_1M:-0} != 1 ]]; then
    du -sb "$tree_1m" >/dev/null 2>&1 || true
    compare "a million files in 100k directories" "$tree_1m" ""
    memory "$tree_1m"
fi

echo
echo "what the tables hold once the walk is over (bytes a directory with files; files add none of their own):"
"$walk_only" --walk-once "$tree" | sed 's/^/  /'
[[ ${VP_SKIP_1M:-0} == 1 ]] || "$walk_only" --walk-once "$tree_1m" | sed 's/^/  /'

latency_tree=$tree
[[ ${VP_SKIP_1M:-0} == 1 ]] || latency_tree=$tree_1m
echo
echo "a walk under way, stopped 20 or 60 ms in: time to its end (target under 50 ms),"
echo "and the walk with and without the progress drawn (Walk/THREADS/PROGRESS, 0 threads = one a core):"
if ! VP_WALK_TREE=$latency_tree "$walk_only" --benchmark_filter='BM_StopLatency|BM_Walk/' \
    --benchmark_format=console --benchmark_color=false >"$scratch/walk.txt" 2>&1; then
    cat "$scratch/walk.txt" >&2
    echo "failed: walk_only_bench on $latency_tree" >&2
    exit 1
fi
sed 's/\x1b\[[0-9;]*m//g' "$scratch/walk.txt" | grep -E '^BM_' | sed 's/^/  /'
