#!/bin/sh
# Runs the fuzz targets for SECONDS in all (default 60), split between them:
# the data file readers (fuzz_reader, seeds in tests/fuzz/corpus) and the
# scan export reader (fuzz_scan_export, seeds in tests/fuzz/scan-corpus).
#   tools/run-fuzz.sh [SECONDS]
# Builds build-fuzz with clang when needed, works on a copy of each seed
# corpus, and exits non-zero when a target finds a crash, a hang or a wrong
# result (the crashing input is left in the target's work folder).
set -eu

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-fuzz"
work_root="$source_dir/tests/fuzz/corpus-work"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -DVP_FUZZ=ON -DVP_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target fuzz_reader fuzz_scan_export -j3

rm -rf "$work_root"

# fuzz TARGET SEEDS SECONDS [LIBFUZZER OPTIONS]
fuzz() {
    target=$1
    seeds=$2
    time=$3
    shift 3
    work_dir="$work_root/$target"
    mkdir -p "$work_dir/corpus" "$work_dir/artifacts"
    cp "$source_dir/tests/fuzz/$seeds"/* "$work_dir/corpus/"
    echo "run-fuzz: $target for $time s"
    (cd "$work_dir" && "$build_dir/tests/fuzz/$target" -max_total_time="$time" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$work_dir/artifacts/" "$@" "$work_dir/corpus")
}

first=$((seconds / 2))
[ "$first" -ge 1 ] || first=1
second=$((seconds - first))
[ "$second" -ge 1 ] || second=1
fuzz fuzz_reader corpus "$first"
fuzz fuzz_scan_export scan-corpus "$second" -dict="$source_dir/tests/fuzz/scan-export.dict"
