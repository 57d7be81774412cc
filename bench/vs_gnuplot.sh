#!/bin/bash
# Whole-process time of drawing a 6 x 6428 data file to a 640x480 PNG with
# vp against gnuplot drawing the same file with lines; best of 5 runs each.
#   bench/vs_gnuplot.sh [VP_BINARY]   (default build/vp)
# The target is vp taking at most a fifth of gnuplot's time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vp=${1:-$root/build/vp}
command -v gnuplot >/dev/null || { echo "gnuplot is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { srand(7); for (p = 1; p <= 6428; p++) { line = "";
    for (s = 1; s <= 6; s++) line = line sprintf("%s%.3f", s > 1 ? " " : "", 60 + 40 * sin(p / 300 + s) + 10 * rand() + 5 * s);
    print line } }' > "$work/data.txt"

cat > "$work/plot.gp" <<GP
set terminal png size 640,480
set output '$work/gnuplot.png'
plot for [c=1:6] '$work/data.txt' using 0:c with lines notitle
GP

# Best wall-clock time of 5 runs of a command, in microseconds.
best_of_5() {
    local best=0
    for _ in 1 2 3 4 5; do
        local start end took
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        took=$(( (end - start) / 1000 ))
        if [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    echo "$best"
}

vp_us=$(best_of_5 "$vp" --png "$work/vp.png" "$work/data.txt")
gp_us=$(best_of_5 gnuplot "$work/plot.gp")
[ -s "$work/vp.png" ] && [ -s "$work/gnuplot.png" ] || { echo "a program drew no picture" >&2; exit 1; }
echo "vp      ${vp_us} us"
echo "gnuplot ${gp_us} us"
awk -v a="$vp_us" -v b="$gp_us" 'BEGIN { printf "vp / gnuplot = %.3f (target at most 0.2)\n", a / b }'
