#!/usr/bin/env bash
# Holds the disk scan against the floor of a directory walk, in one run:
# the bare walker (bench/walk_floor.cpp: threads doing openat, getdents64
# and fstatat and nothing else) beside vp, gdu and ncdu, warm cache, on the
# trees below, on all cores and pinned to one core.  Prints the median wall
# times and vp / floor, vp / gdu and vp / ncdu for each.
#
#   bash bench/walk_floor.sh [BUILD_DIR]
#
# The trees (built once by walk_tree_gen, kept in ~/.cache/vantplot):
#   200k    about 200k files in 20k directories
#   1m      a million files in 100k directories
#   5m      five million files in 500k directories (about 2 GB of directories
#           and 5.5M inodes; VP_SKIP_5M=1 leaves it out)
#   wide    one directory of a million files
#   deep    a chain of 40,000 nested directories
#   /usr
# VP_FLOOR_TREES picks some ("200k 1m deep"); VP_BENCH_RUNS scales the runs
# (default 1: 10 runs on the small trees, 3 on the 5M one, after warm-ups).
# VP_FLOOR_COLD=1 (as root) adds vp and the floor with the page cache
# dropped before each run, on the 200k tree.  VP_BASE=OTHER_VP adds another
# build of vp to the same runs (before and after a change), with vp / base.
# Needs hyperfine and taskset.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantplot
vp=$build/vp
floor=$build/bench/walk_floor
generator=$build/bench/walk_tree_gen
scale=${VP_BENCH_RUNS:-1}
trees=${VP_FLOOR_TREES:-"200k 1m 5m wide deep /usr"}
[[ ${VP_SKIP_5M:-0} == 1 ]] && trees=${trees/5m/}
cores=$(nproc)
one_core=$((cores - 1))

for program in "$vp" "$floor" "$generator"; do
    if [[ ! -x $program ]]; then
        echo "missing $program: build with -DVP_BENCH=ON first" >&2
        exit 1
    fi
done
for program in hyperfine taskset; do
    command -v "$program" >/dev/null 2>&1 || { echo "missing $program" >&2; exit 1; }
done
have() { command -v "$1" >/dev/null 2>&1; }

# build_tree ROOT [ARGUMENTS]: the tree built once.
source "$here/bench/walk_trees.sh"

# The root of a tree by its name, built when needed; the runs it gets.
tree_root() {
    case $1 in
    200k) build_tree "$cache/walk-bench-tree" && echo "$cache/walk-bench-tree 10" ;;
    1m) build_tree "$cache/walk-bench-tree-1m" --directories 100000 && echo "$cache/walk-bench-tree-1m 5" ;;
    5m) build_tree "$cache/walk-bench-tree-5m" --directories 500000 && echo "$cache/walk-bench-tree-5m 3" ;;
    wide) build_tree "$cache/walk-bench-wide-1m" --wide 1000000 && echo "$cache/walk-bench-wide-1m 5" ;;
    deep) build_tree "$cache/walk-bench-deep-40k" --deep 40000 && echo "$cache/walk-bench-deep-40k 10" ;;
    /*) echo "$1 5" ;;
    *) echo "unknown tree $1" >&2; exit 1 ;;
    esac
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Times vp, the floor, gdu and ncdu on a tree in one hyperfine run and
# prints a row: the medians in ms and vp's ratios to each.
compare() {
    local name=$1 root=$2 runs=$3 mode=$4
    local prefix="" threads=$cores
    if [[ $mode == one ]]; then
        prefix="taskset -c $one_core "
        threads=1
    fi
    local -a labels=(vp floor) commands=("${prefix}$vp --png /dev/null $root" "${prefix}$floor --threads $threads $root")
    if [[ -n ${VP_BASE:-} ]]; then
        labels+=(base)
        commands+=("${prefix}$VP_BASE --png /dev/null $root")
    fi
    if have gdu; then
        labels+=(gdu)
        commands+=("${prefix}gdu -n -p $root")
    fi
    if have ncdu; then
        # ncdu recurses once a level: the deep chain needs more stack than
        # the default 8 MB (prlimit costs a millisecond).
        labels+=(ncdu)
        commands+=("${prefix}prlimit --stack=unlimited ncdu -o /dev/null $root")
    fi
    local csv=$scratch/times.csv
    if ! hyperfine -N -w 2 -r "$runs" --export-csv "$csv" "${commands[@]}" >"$scratch/hyperfine.txt" 2>&1; then
        cat "$scratch/hyperfine.txt" >&2
        echo "failed: hyperfine on $root" >&2
        exit 1
    fi
    # hyperfine's CSV: command,mean,stddev,median,user,system,min,max
    awk -F, -v names="$(printf '%s|' "${labels[@]}")" -v tree="$name" -v mode="$mode" '
        BEGIN { n = split(names, label, "|") }
        NR > 1 { median[label[NR - 1]] = $4 * 1000; spread[label[NR - 1]] = $3 / $2 * 100 }
        END {
            vp = median["vp"]
            row = sprintf("%-6s %-4s %9.1f %9.1f %6.2f", tree, mode, vp, median["floor"], vp / median["floor"])
            for (i = 3; i < n; ++i) {
                row = row sprintf(" %9.1f %6.2f", median[label[i]], vp / median[label[i]])
                if (label[i] == "base") {
                    row = row sprintf(" %6.2f", median["base"] / median["floor"])
                }
            }
            worst = 0
            for (l in spread) if (spread[l] > worst) worst = spread[l]
            printf "%s %7.1f%%\n", row, worst
        }' "$csv"
}

echo "cores: $cores (one core: taskset -c $one_core); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ -n ${VP_BASE:-} ]]; then
    echo "base: $VP_BASE (base ms, vp / base, base / floor)"
    printf '%-6s %-4s %9s %9s %6s %9s %6s %6s %9s %6s %9s %6s %8s\n' tree mode "vp ms" "floor ms" "/floor" \
        "base ms" "/base" "b/fl" "gdu ms" "/gdu" "ncdu ms" "/ncdu" "worst sd"
else
    printf '%-6s %-4s %9s %9s %6s %9s %6s %9s %6s %8s\n' tree mode "vp ms" "floor ms" "/floor" "gdu ms" "/gdu" \
        "ncdu ms" "/ncdu" "worst sd"
fi
for name in $trees; do
    read -r root runs < <(tree_root "$name")
    runs=$((runs * scale))
    "$floor" "$root" >/dev/null  # warm the cache
    for mode in all one; do
        compare "$name" "$root" "$runs" "$mode"
    done
done

if [[ ${VP_FLOOR_COLD:-0} == 1 ]]; then
    read -r root runs < <(tree_root 200k)
    hyperfine -N -r 5 --prepare 'sh -c "sync; echo 3 > /proc/sys/vm/drop_caches"' --export-csv "$scratch/cold.csv" \
        "$vp --png /dev/null $root" "$floor --threads $cores $root" >"$scratch/hyperfine.txt" 2>&1 ||
        { cat "$scratch/hyperfine.txt" >&2; exit 1; }
    awk -F, 'NR == 2 { vp = $4 * 1000 } NR == 3 { floor = $4 * 1000 }
        END { printf "cold 200k, all cores: vp %.1f ms, floor %.1f ms, vp / floor %.2f\n", vp, floor, vp / floor }' \
        "$scratch/cold.csv"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
