#!/bin/sh
# Builds vp alone in BUILD_DIR (default build-deb) with Debian's hardening
# flags when dpkg-buildflags is there, and makes the Debian package of it:
#   tools/make-deb.sh [BUILD_DIR]
# The last line printed is the package's path; install it with
#   sudo apt install ./build-deb/vantplot_*.deb
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}
cxxflags=""
ldflags=""
if command -v dpkg-buildflags >/dev/null; then
    cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/vantplot_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/vantplot_*.deb
