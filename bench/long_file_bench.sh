#!/usr/bin/env bash
# A file of 10,000,000 lines of two columns (x, then a value) charted to a
# 640x480 PNG by vp --x 1 --max-points 10000000 against gnuplot drawing it
# with lines, in one run side by side: on every core the process may use
# (vp reads it in parts at once) and pinned to one core; then vp's peak
# memory and the medians of the in-process redraws (long_file_bench).
#   bash bench/long_file_bench.sh [BUILD_DIR]   (default build, with -DVP_BENCH=ON)
# Targets: vp at most 0.1x gnuplot's time on every core, at most 0.3x on one
# core, at most 200 MB at its peak, a redraw within 50 ms.
# VP_BENCH_CPU picks the core of the pinned runs (default 3); VP_LONG_FILE
# keeps the file there between runs (it is written when missing).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
vp=$build/vp
cpu=${VP_BENCH_CPU:-3}
for tool in hyperfine taskset gnuplot; do
    command -v "$tool" >/dev/null || { echo "long file bench: $tool is not installed" >&2; exit 77; }
done
[[ -x $vp ]] || { echo "long file bench: $vp is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=${VP_LONG_FILE:-$work/long.txt}
if [[ ! -s $file ]]; then
    awk 'BEGIN { srand(5); for (p = 1; p <= 10000000; p++) printf "%d %.3f\n", p, 50 + 30 * sin(p / 400000) + 10 * rand() }' \
        >"$file"
fi
echo "file: $(wc -l <"$file") lines, $(stat -c %s "$file") bytes"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

vp_run="$vp --png $work/vp.png --x 1 --max-points 10000000 $file"
gnuplot_run="gnuplot -e \"set terminal png size 640,480; set output '$work/gnuplot.png'; plot '$file' using 1:2 with lines\""

# Median seconds of a hyperfine run of one command.
median() {
    local json=$work/hyperfine.json
    hyperfine --style none --warmup "$1" --runs "$2" --export-json "$json" "$3" >/dev/null 2>&1 || return 1
    python3 -c "import json,sys; print('%.4f' % json.load(open(sys.argv[1]))['results'][0]['median'])" "$json"
}

vp_all=$(median 2 15 "$vp_run")
gnuplot_all=$(median 1 5 "$gnuplot_run")
vp_one=$(median 2 10 "taskset -c $cpu $vp_run")
gnuplot_one=$(median 1 5 "taskset -c $cpu $gnuplot_run")
[[ -s $work/vp.png && -s $work/gnuplot.png ]] || { echo "long file bench: a program drew no picture" >&2; exit 1; }
peak=$(/usr/bin/time -f %M $vp_run 2>&1 >/dev/null | tail -1)

printf "%-28s %10s %10s %8s %s\n" "run" "vp s" "gnuplot s" "ratio" "target"
awk -v a="$vp_all" -v b="$gnuplot_all" 'BEGIN { printf "%-28s %10.4f %10.4f %8.3f %s\n", "every core", a, b, a / b, "<= 0.1" }'
awk -v a="$vp_one" -v b="$gnuplot_one" -v c="$cpu" \
    'BEGIN { printf "%-28s %10.4f %10.4f %8.3f %s\n", "one core (taskset -c " c ")", a, b, a / b, "<= 0.3" }'
awk -v m="$peak" 'BEGIN { printf "%-28s %10.1f MB %28s\n", "vp peak memory", m / 1024, "<= 200 MB" }'
if [[ -x $build/bench/long_file_bench ]]; then
    echo "redraws of 10,000,000 points (medians of 5, pinned to core $cpu; target within 50 ms):"
    taskset -c "$cpu" "$build/bench/long_file_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        2>/dev/null | awk '/_median/ { sub(/_median/, "", $1); printf "  %-22s %8s %s\n", $1, $2, $3 }'
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
