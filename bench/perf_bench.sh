#!/usr/bin/env bash
# The speed figures in one run, each beside its goal:
#   - callgrind instruction totals of vp --png and of gnuplot's png terminal
#     drawing the same 6 x 6428 file as lines, bars, stacked bars and a
#     smooth curve, and of vp --png on a 2-point file;
#   - hyperfine times of the same runs (pinned to one core, with warm-ups);
#   - the window's first frame, peak memory and idle wake-ups under Xvfb
#     (bench/window_bench.sh);
#   - the in-process redraw medians of chart_bench.
#
#   bash bench/perf_bench.sh [BUILD_DIR]    (default build; configure it with
#                                            -DVP_BENCH=ON)
# VP_BENCH_CPU picks the core (default 2; the window and Xvfb get it and the
# next one, so that neither waits for the other), VP_BENCH_QUICK=1 skips
# gnuplot under callgrind (the slowest part).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
vp=$build/vp
cpu=${VP_BENCH_CPU:-2}
pin=(taskset -c "$cpu")
for tool in valgrind hyperfine taskset; do
    command -v "$tool" >/dev/null || { echo "perf bench: $tool is not installed" >&2; exit 77; }
done
[[ -x $vp ]] || { echo "perf bench: $vp is not built" >&2; exit 1; }
have_gnuplot=1
command -v gnuplot >/dev/null || have_gnuplot=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { srand(7); for (p = 1; p <= 6428; p++) { line = "";
    for (s = 1; s <= 6; s++) line = line sprintf("%s%.3f", s > 1 ? " " : "", 60 + 40 * sin(p / 300 + s) + 10 * rand() + 5 * s);
    print line } }' >"$work/data.txt"
printf '1 2\n3 4\n' >"$work/two.txt"

kinds=(line bars stacked smooth)
declare -A vp_keys=([line]="" [bars]="B" [stacked]="S" [smooth]="C")
declare -A gnuplot_plot=(
    [line]="plot for [c=1:6] '$work/data.txt' using 0:c with lines notitle"
    [bars]="set style data histograms; set style histogram clustered gap 0; set style fill solid; plot for [c=1:6] '$work/data.txt' using c notitle"
    [stacked]="set style data histograms; set style histogram rowstacked; set style fill solid; plot for [c=1:6] '$work/data.txt' using c notitle"
    [smooth]="plot for [c=1:6] '$work/data.txt' using 0:c smooth csplines with lines notitle"
)
for kind in "${kinds[@]}"; do
    printf "set terminal png size 640,480\nset output '%s'\n%s\n" "$work/gnuplot-$kind.png" "${gnuplot_plot[$kind]}" \
        >"$work/$kind.gp"
done

vp_command() {
    local kind=$1 file=${2:-$work/data.txt}
    local keys=${vp_keys[$kind]}
    echo "$vp --png $work/vp-$kind.png ${keys:+--keys $keys} $file"
}

# Instructions of one whole run.
instructions() {
    "${pin[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }
millions() { awk -v a="$1" 'BEGIN { printf "%.1f M", a / 1e6 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT met" }'; }

echo "== callgrind, whole process (instructions)"
printf "%-8s %12s %12s %8s\n" kind vp gnuplot vp/gnuplot
declare -A vp_ir
for kind in "${kinds[@]}"; do
    # shellcheck disable=SC2046
    vp_ir[$kind]=$(instructions $(vp_command "$kind"))
    gp_ir=0
    if [[ $have_gnuplot -eq 1 && ${VP_BENCH_QUICK:-0} != 1 ]]; then
        gp_ir=$(instructions gnuplot "$work/$kind.gp")
    fi
    printf "%-8s %12s %12s %8s\n" "$kind" "$(millions "${vp_ir[$kind]}")" "$(millions "$gp_ir")" "$(ratio "${vp_ir[$kind]}" "$gp_ir")"
    [[ $kind == line ]] && line_gp_ir=$gp_ir
done
# shellcheck disable=SC2046
two_ir=$(instructions $(vp_command line "$work/two.txt"))
echo "goal: vp --png 6 x 6428 lines $(millions "${vp_ir[line]}") against at most 21 M: $(verdict "${vp_ir[line]}" 21000000)" \
    "(vp/gnuplot $(ratio "${vp_ir[line]}" "${line_gp_ir:-0}"), goal at most 0.075)"
echo "goal: vp --png 2-point file $(millions "$two_ir") against at most 6 M: $(verdict "$two_ir" 6000000)"

echo
echo "== hyperfine, pinned to cpu $cpu, 3 warm-ups, at least 20 runs (milliseconds)"
printf "%-8s %10s %10s %8s\n" kind vp gnuplot vp/gnuplot
median_ms() {
    hyperfine -N --warmup 3 --min-runs 20 --export-json "$work/h.json" "$1" >/dev/null 2>&1 || { echo 0; return; }
    python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$work/h.json"
}
for kind in "${kinds[@]}"; do
    vp_ms=$(median_ms "${pin[*]} $(vp_command "$kind")")
    gp_ms=0
    [[ $have_gnuplot -eq 1 ]] && gp_ms=$(median_ms "${pin[*]} gnuplot $work/$kind.gp")
    printf "%-8s %10s %10s %8s\n" "$kind" "$vp_ms" "$gp_ms" "$(ratio "$vp_ms" "$gp_ms")"
done

echo
echo "== the window under Xvfb (bench/window_bench.sh, 6 starts, 10 s idle)"
window=$(taskset -c "$cpu,$((cpu + 1))" bash "$here/bench/window_bench.sh" "$vp" "$work/data.txt" 6 10 2>&1)
echo "$window"
frame=$(awk '/^first_frame_ms_median/ { print $2 }' <<<"$window")
rss=$(awk '/^peak_rss_mb/ { print $2 }' <<<"$window")
wakes=$(awk '/^idle_wakeups_per_second/ { print $2 }' <<<"$window")
[[ -n $frame ]] && echo "goal: first frame $frame ms against at most 50 ms: $(verdict "$frame" 50)"
[[ -n $rss ]] && echo "goal: peak memory $rss MB against at most 20 MB: $(verdict "$rss" 20)"
[[ -n $wakes ]] && echo "goal: idle wake-ups $wakes a second against at most 1: $(verdict "$wakes" 1)"

echo
echo "== redraws in-process, 6 x 6428 (chart_bench medians of 9 repetitions)"
bench=$build/bench/chart_bench
if [[ -x $bench ]]; then
    "${pin[@]}" "$bench" --benchmark_filter='/6/6428' --benchmark_min_time=0.2 --benchmark_repetitions=9 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/redraw.csv"
    declare -A goal_us=([Line]=500 [Bar]=500 [Stacked]=500 [Pie]=3000 [Curve]=5000)
    for kind in Line Bar Stacked Curve Pie; do
        us=$(awk -F, -v k="\"BM_$kind/6/6428_median\"" '$1 == k { t = $4; u = $5; gsub(/"/, "", u);
            printf "%.0f", u == "ms" ? t * 1000 : u == "ns" ? t / 1000 : t }' "$work/redraw.csv")
        [[ -n $us ]] && echo "goal: $kind redraw $us us against under ${goal_us[$kind]} us: $(verdict "$us" "${goal_us[$kind]}")"
    done
else
    echo "chart_bench is not built (configure with -DVP_BENCH=ON)"
fi
