#!/bin/sh
# Runs the data file reader's fuzz target for SECONDS (default 60).
#   tools/run-fuzz.sh [SECONDS]
# Builds build-fuzz with clang when needed, works on a copy of the seed
# corpus, and exits non-zero when the target finds a crash, a hang or a
# wrong result (the crashing input is left in the work folder).
set -eu

seconds=${1:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build-fuzz"
work_dir="$source_dir/tests/fuzz/corpus-work"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -DVP_FUZZ=ON -DVP_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target fuzz_reader -j3

rm -rf "$work_dir"
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"
cp "$source_dir"/tests/fuzz/corpus/* "$work_dir/corpus/"

cd "$work_dir"
"$build_dir/tests/fuzz/fuzz_reader" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$work_dir/artifacts/" "$work_dir/corpus"
