#!/bin/sh
# Installs what Vantplot needs on Debian 12 that is not there yet.
#   tools/install-deps.sh          compiler, CMake, SDL2, libpng, GoogleTest, Google Benchmark
#   tools/install-deps.sh --test   also Xvfb, xdotool and xwd for the real-window test
#   tools/install-deps.sh --fuzz   also clang and its fuzzer runtime
#   tools/install-deps.sh --bench  also gnuplot, gdu and time for the comparison scripts
set -eu

packages="build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev"
for option in "$@"; do
    case "$option" in
    --test) packages="$packages xvfb xdotool x11-apps" ;;
    --fuzz) packages="$packages clang libclang-rt-14-dev" ;;
    --bench) packages="$packages gnuplot-nox gdu time" ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
    esac
done

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
