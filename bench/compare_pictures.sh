#!/usr/bin/env bash
# Draws the same screens with two builds of the program and reports every
# picture (and every exit code and standard output) that differs: a change
# that must not touch the pictures must not change a single pixel.  The
# pictures are compared decoded (bench/same_pixels.py) when their bytes
# differ, so a change of the PNG encoding alone counts as no difference.
#
#   bash bench/compare_pictures.sh OLD_VP NEW_VP [TREE...]
#
# The screens: every example after each key sequence below (every chart
# kind, numbers, markers, line thickness, white lines, smoothness, the
# cursor and its moves) on both screen sizes, and the disk usage views of
# each TREE after their key sequences (default trees: the source tree and
# the benchmark tree when it exists).
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -lt 2 ]]; then
    echo "usage: $0 OLD_VP NEW_VP [TREE...]" >&2
    exit 2
fi
old=$1
new=$2
shift 2
trees=("$@")
if [[ ${#trees[@]} -eq 0 ]]; then
    trees=("$here")
    bench_tree=${VP_WALK_TREE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantplot/walk-bench-tree}
    [[ -f $bench_tree.done ]] && trees+=("$bench_tree")
fi

chart_keys=(
    "" L B S C I N P W H ">" "<" "><" ">B<" "BN" "BP" "SN" "SP" "NN" "PP" "PN" "NP"
    "C-" "C--" "C------" "C+" "C+++" "C-+" "CP" "CN" "CW" "CW-" "C>" "C>P" "-C" "+C"
    "W" "WB" "WC" "WL" "WP" ">S" ">C" ">P" "B>" "S>" "I>" "IN" "IP" "IW" "IH"
    "H" "HB" "HBL" "HS" "HC" "HI" "HH" "HN" "HP" "H{Right 3}" "{Right}" "{Left 4}{Up 2}"
    "{CtrlLeft}{CtrlRight 2}{PgUp}{PgDn 3}" "{Del}{ShiftF1}{AltF1}{AltF2}{AltF4}{AltF6}{AltF9}{AltF10}"
    "{Right 3}B" "{Right 3}BL" "{Right 3}I" "I{Right 3}" "IH{Left}" "{Down 300}" "{Up 300}"
    "{Left 400}" "{Right 400}" "{PgDn 80}{CtrlRight 90}" "P{Right 5}N" "SH{Left 2}P" "C>W-{Up 4}H"
)
disk_keys=("" " " " B" " S" " C" " L" " I" " P" " N" " H" " {Right 3}" " B{Right 3}L" "{CtrlY}" "{CtrlY}{AltP}x" " W" " >C")

scratch=$(mktemp -d)
kept=$(mktemp -d)
trap 'rm -rf "$scratch"; rmdir "$kept" 2>/dev/null' EXIT
compared=0
differing=0

# Runs one build with the arguments from the source tree's root: the picture
# in $scratch/$1.png, the exit code and the output in $scratch/$1.out.
run() {
    local which=$1 vp=$2
    shift 2
    (cd "$here" && "$vp" --png "$scratch/$which.png" "$@" >"$scratch/$which.out" 2>/dev/null
     echo "exit $?" >>"$scratch/$which.out")
}

# Pictures whose bytes differ may still hold the same pixels (another bit
# depth or compression): they are kept here and decoded together at the end.
mkdir "$scratch/decode"
decode_pairs=()
decode_names=()

report() {
    local number=$1 description=$2 from=$3
    differing=$((differing + 1))
    echo "differs: $description, pictures in $kept/$number-*"
    for which in old new; do
        cp "$from/$number-$which.png" "$kept/$number-$which.png" 2>/dev/null
        cp "$from/$number-$which.out" "$kept/$number-$which.out" 2>/dev/null
    done
}

compare() {
    local name=$1
    shift
    run old "$old" "$@"
    run new "$new" "$@"
    compared=$((compared + 1))
    for which in old new; do
        mv "$scratch/$which.out" "$scratch/$compared-$which.out"
        [[ -e $scratch/$which.png ]] && mv "$scratch/$which.png" "$scratch/$compared-$which.png"
    done
    local prefix=$scratch/$compared pictures=0
    [[ -e $prefix-old.png ]] && pictures=$((pictures + 1))
    [[ -e $prefix-new.png ]] && pictures=$((pictures + 1))
    if ! cmp -s "$prefix-old.out" "$prefix-new.out" || [[ $pictures -eq 1 ]]; then
        report "$compared" "$name ($*)" "$scratch"
    elif [[ -e $prefix-old.png ]] && ! cmp -s "$prefix-old.png" "$prefix-new.png"; then
        mv "$prefix"-* "$scratch/decode/"
        decode_pairs+=("$scratch/decode/$compared-old.png" "$scratch/decode/$compared-new.png")
        decode_names[${#decode_names[@]}]="$compared|$name ($*)"
    fi
    rm -f "$prefix"-*
}

# The largest data files too (6 sets of 6428 points): one of waves with
# noise, one of small and zero values, one with negative values; the
# redraws that are fastest on them take other paths than on the examples.
mkdir "$scratch/big"
awk 'BEGIN { srand(7); for (p = 1; p <= 6428; p++) { line = "";
    for (s = 1; s <= 6; s++) line = line sprintf("%s%.3f", s > 1 ? " " : "", 60 + 40 * sin(p / 300 + s) + 10 * rand() + 5 * s);
    print line } }' >"$scratch/big/waves.txt"
awk 'BEGIN { srand(11); for (p = 1; p <= 6428; p++) { line = "";
    for (s = 1; s <= 6; s++) { v = rand() < 0.2 ? 0 : int(rand() * rand() * 1000) / 100; line = line sprintf("%s%g", s > 1 ? " " : "", v) }
    print line } }' >"$scratch/big/small.txt"
awk 'BEGIN { srand(13); for (p = 1; p <= 6428; p++) { line = "";
    for (s = 1; s <= 6; s++) line = line sprintf("%s%.2f", s > 1 ? " " : "", 30 * sin(p / (50 * s)) + 20 * (rand() - 0.5));
    print line } }' >"$scratch/big/negative.txt"
big_keys=("" B S P C N W BN SN "{Right 40}" "BP" "PN")

for screen in "" --ega; do
    for example in "$here"/examples/*.txt; do
        file=examples/$(basename "$example")
        for keys in "${chart_keys[@]}"; do
            compare "$file keys '$keys' $screen" ${screen:+"$screen"} ${keys:+--keys "$keys"} "$file"
        done
    done
    for file in "$scratch"/big/*.txt; do
        for keys in "${big_keys[@]}"; do
            compare "$(basename "$file") keys '$keys' $screen" ${screen:+"$screen"} ${keys:+--keys "$keys"} "$file"
        done
    done
    for tree in "${trees[@]}"; do
        for keys in "${disk_keys[@]}"; do
            compare "$tree keys '$keys' $screen" ${screen:+"$screen"} ${keys:+--keys "$keys"} "$tree"
        done
    done
done

if [[ ${#decode_pairs[@]} -gt 0 ]]; then
    while read -r pair; do
        entry=${decode_names[$((pair - 1))]}
        report "${entry%%|*}" "${entry#*|}" "$scratch/decode"
    done < <(python3 "$here/bench/same_pixels.py" "${decode_pairs[@]}")
fi

echo "$compared screens compared, $differing differ (${#decode_names[@]} compared decoded)"
[[ $differing -eq 0 ]] || echo "the pictures that differ: $kept"
[[ $differing -eq 0 ]]
