#!/bin/sh
# Builds vp alone in BUILD_DIR (default build-deb) with Debian's whole
# hardening and makes the Debian package of it:
#   tools/make-deb.sh [BUILD_DIR]
# It needs the build tools, dpkg-dev (dpkg-buildflags, dpkg-shlibdeps) and
# file, which CPack runs on the program; `sh tools/install-deps.sh --package`
# installs them, and the script names what is missing.  The last line
# printed is the package's path; install it with
#   sudo apt install ./build-deb/vantplot_*.deb
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}
cxx=${CXX:-c++}

missing=""
for tool in cmake:cmake cpack:cmake "$cxx":build-essential dpkg-buildflags:dpkg-dev dpkg-shlibdeps:dpkg-dev \
    file:file; do
    command -v "${tool%%:*}" >/dev/null || missing="$missing ${tool%%:*} (package ${tool#*:}),"
done
if [ -n "$missing" ]; then
    echo "make-deb: missing${missing%,}; install them with: sh tools/install-deps.sh --package" >&2
    exit 1
fi

# Every hardening feature dpkg knows (hardening=+all: PIE, the strong stack
# protector, fortified C library calls, full RELRO with immediate binding),
# and the two that Debian 12's dpkg does not know yet, where the compiler
# takes them: stack clash protection and control-flow protection (CET).
# The flags are taken in the source tree, as dpkg maps its paths from there.
cd "$root"
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
for flag in -fstack-clash-protection -fcf-protection; do
    case " $cxxflags " in
    *" $flag "*) ;;
    *)
        if echo 'int main() { return 0; }' | "$cxx" -Werror "$flag" -x c++ -o /dev/null - 2>/dev/null; then
            cxxflags="$cxxflags $flag"
        fi
        ;;
    esac
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/vantplot_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/vantplot_*.deb
