#!/bin/sh
# Draws the golden pictures of tests/golden/cases.txt again with the built
# program:  tools/regen-goldens.sh [VP_BINARY]   (default build/vp)
# Run it from anywhere; the pictures are drawn from the source tree's root so
# the title shows the same relative file names as in the test.  Look at every
# picture that changed before committing it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
vp=${1:-$root/build/vp}
case "$vp" in /*) ;; *) vp=$(pwd)/$vp ;; esac
cd "$root"
grep -v '^#' tests/golden/cases.txt | while read -r name args; do
    [ -n "$name" ] || continue
    # shellcheck disable=SC2086
    "$vp" --png "tests/golden/$name.png" $args
    echo "tests/golden/$name.png"
done
