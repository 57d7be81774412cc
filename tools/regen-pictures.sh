#!/bin/sh
# Draws the pictures of docs/ again with the built program:
#   tools/regen-pictures.sh [VP_BINARY]   (default build/vp)
# The commands are the README's picture commands, writing into docs/ instead
# of build/; keep the two lists alike.  The disk usage pictures show this
# machine's /usr/share/doc, so they change from one machine to the next.
# Look at every picture that changed before committing it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vp=${1:-$root/build/vp}
case "$vp" in /*) ;; *) vp=$(pwd)/$vp ;; esac
cd "$root"
while read -r name args; do
    # shellcheck disable=SC2086
    "$vp" --png "docs/$name.png" $args
    echo "docs/$name.png"
done <<'PICTURES'
line-six-sets examples/six-sets.txt
bar-sales --keys B examples/sales-lf.txt
stacked-sales --keys S examples/sales-lf.txt
line-negative examples/temperatures.txt
csv-weather --csv --columns 2-5 examples/weather-station.csv
csv-dated-log --csv --x 1 examples/greenhouse-log.csv
line-uneven-x --x 1 --y-range auto --keys P examples/water-density.txt
csv-labelled-bars --csv --x 1 --keys B examples/city-climate.csv
disk-first-view /usr/share/doc
disk-year-view --keys x /usr/share/doc
PICTURES
