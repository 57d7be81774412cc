#!/usr/bin/env bash
# The cost of an x column of dates and times, in instructions (callgrind):
# vp --png --csv --x 1 on a file of 6428 lines, an ISO 8601 date-time and
# six numbers each, against the same file charted without its x column
# (--columns 2-7: the same six sets, read and drawn at equal steps).
# Goal: at most 1.5 times the instructions.  Also the same with times that
# carry their zone (Z), and the Bar chart of both.
#
#   bash bench/x_values_bench.sh [BUILD_DIR]    (default build)
# VP_BENCH_CPU picks the core to pin to (default 2).  The dates without a
# zone are local time: TZ is set to Europe/Berlin unless it is given.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
vp=$build/vp
cpu=${VP_BENCH_CPU:-2}
command -v valgrind >/dev/null || { echo "x values bench: valgrind is not installed" >&2; exit 77; }
[[ -x $vp ]] || { echo "x values bench: $vp is not built" >&2; exit 1; }
export TZ=${TZ:-Europe/Berlin}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A minute apart from 2025-03-28 on, so the change to summer time is in it.
for zone in "" Z; do
    awk -v zone="$zone" 'BEGIN { srand(7); t = 1743120000;
        for (p = 1; p <= 6428; p++) {
            line = strftime("%Y-%m-%dT%H:%M:%S", t + 60 * p, 1) zone;
            for (s = 1; s <= 6; s++) line = line sprintf(",%.3f", 60 + 40 * sin(p / 300 + s) + 10 * rand() + 5 * s);
            print line } }' >"$work/dates$zone.csv"
done

instructions() {
    taskset -c "$cpu" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$vp" --png "$work/out.png" "$@" 2>&1 \
        >/dev/null | sed -n 's/.*Collected : *//p'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
millions() { awk -v a="$1" 'BEGIN { printf "%.1f M", a / 1e6 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT met" }'; }

printf "%-28s %12s %12s %8s\n" "file, chart" "--x 1" "--columns" ratio
for zone in "" Z; do
    for keys in "" B; do
        with=$(instructions --csv --x 1 ${keys:+--keys $keys} "$work/dates$zone.csv")
        without=$(instructions --csv --columns 2-7 ${keys:+--keys $keys} "$work/dates$zone.csv")
        name="dates${zone:+ with Z}, ${keys:-line}"
        printf "%-28s %12s %12s %8s\n" "$name" "$(millions "$with")" "$(millions "$without")" "$(ratio "$with" "$without")"
        if [[ -z $zone && -z $keys ]]; then
            goal_ratio=$(ratio "$with" "$without")
        fi
    done
done
echo "goal: --x 1 on local date-times, line chart, at most 1.5 times the instructions: ratio $goal_ratio," \
    "$(verdict "$goal_ratio" 1.5)"
