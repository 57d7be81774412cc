#!/bin/sh
# Installs what Vantplot needs on Debian 12 that is not there yet, through
# apt-get (and sudo when not run as root).
#   tools/install-deps.sh            the compiler, CMake, SDL2 and libpng: enough for vp
#   tools/install-deps.sh --test     also GoogleTest, Xvfb, xdotool, xwd, man-db,
#                                    desktop-file-utils, and ncdu and gdu (whose scan
#                                    exports the tests read and write) for the tests
#   tools/install-deps.sh --fuzz     also clang and its fuzzer runtime
#   tools/install-deps.sh --bench    also Google Benchmark, for the benchmarks
#   tools/install-deps.sh --compare  also gnuplot, gdu, ncdu, time and hyperfine, which the benchmark
#                                    scripts time vp against
#   tools/install-deps.sh --package  also file and dpkg-dev, which tools/make-deb.sh needs to make
#                                    the Debian package, and lintian and devscripts
#                                    (hardening-check), which tools/check-deb.sh checks it with
# It prints one line for each set of packages it installs and writes apt's
# own output to a log whose name it prints.
set -eu

sets="build"
for option in "$@"; do
    case "$option" in
    --test) sets="$sets test" ;;
    --fuzz) sets="$sets fuzz" ;;
    --bench) sets="$sets bench" ;;
    --compare) sets="$sets compare" ;;
    --package) sets="$sets package" ;;
    *)
        echo "install-deps.sh: unknown option $option (use --test, --fuzz, --bench, --compare or --package)" >&2
        exit 2
        ;;
    esac
done

packages_of() {
    case "$1" in
    build) echo "build-essential cmake pkg-config libsdl2-dev libpng-dev" ;;
    test) echo "libgtest-dev xvfb xdotool x11-apps man-db desktop-file-utils ncdu gdu" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    bench) echo "libbenchmark-dev" ;;
    compare) echo "gnuplot-nox gdu ncdu time hyperfine" ;;
    package) echo "file dpkg-dev lintian devscripts" ;;
    esac
}

title_of() {
    case "$1" in
    build) echo "the compiler, CMake, SDL2 and libpng" ;;
    test) echo "the test tools" ;;
    fuzz) echo "clang for the fuzzer" ;;
    bench) echo "Google Benchmark" ;;
    compare) echo "the programs the benchmarks compare against" ;;
    package) echo "the Debian package tools" ;;
    esac
}

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The packages of each set that are missing, and one line for each set.
missing=""
lines=""
for set in $sets; do
    set_missing=""
    for package in $(packages_of "$set"); do
        installed "$package" || set_missing="$set_missing $package"
    done
    if [ -n "$set_missing" ]; then
        missing="$missing$set_missing"
        lines="$lines$(title_of "$set"):$set_missing
"
    fi
done
if [ -z "$missing" ]; then
    echo "install-deps: everything needed is installed"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null; then
    sudo="sudo"
else
    echo "install-deps: run this as root, or install sudo, to install:$missing" >&2
    exit 1
fi

log=$(mktemp "${TMPDIR:-/tmp}/vp-install-deps-XXXXXX")
echo "install-deps: apt's output goes to $log"
printf '%s' "$lines" | while IFS= read -r line; do
    echo "install-deps: installing $line"
done
# shellcheck disable=SC2086
if ! { $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends $missing; } >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "install-deps: apt-get failed; its whole output is in $log" >&2
    exit 1
fi
echo "install-deps: done"
