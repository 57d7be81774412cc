#!/bin/sh
# Checks a Debian package of vp without installing it: its control fields
# (the runtime packages it depends on, SDL2 among them although the program
# loads it only at run time), the files it holds, the program unpacked from
# it drawing an example, its hardening (hardening-check) and lintian's
# verdict, each when its tool is installed (tools/install-deps.sh --package).
#   tools/check-deb.sh PACKAGE.deb
set -u
deb=$1
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ "$(dpkg-deb --field "$deb" Package)" = vantplot ] || fail "Package is not vantplot"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for package in libsdl2-2.0-0 libpng16-16 libc6 libstdc++6 libgcc-s1; do
    echo ", $depends," | grep -q ", $package[ ,(]" || fail "Depends does not name $package"
done

dpkg-deb --contents "$deb" | awk '{ print $6 }' >"$work/contents.txt"
for file in ./usr/bin/vp ./usr/share/man/man1/vp.1.gz ./usr/share/applications/vantplot.desktop \
    ./usr/share/icons/hicolor/48x48/apps/vantplot.png ./usr/share/icons/hicolor/256x256/apps/vantplot.png \
    ./usr/share/bash-completion/completions/vp ./usr/share/doc/vantplot/copyright \
    ./usr/share/doc/vantplot/changelog.gz ./usr/share/doc/vantplot/examples/six-sets.txt; do
    grep -qx -- "$file" "$work/contents.txt" || fail "the package does not hold $file"
done
if grep -v '^\./usr/' "$work/contents.txt" | grep -qv '^\./$'; then
    fail "files outside /usr: $(grep -v '^\./usr/' "$work/contents.txt" | tr '\n' ' ')"
fi

# The program as the package installs it runs against this system's libraries.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/vp" --png "$work/six-sets.png" "$work/root/usr/share/doc/vantplot/examples/six-sets.txt"
code=$?
[ "$code" -eq 0 ] && [ -s "$work/six-sets.png" ] || fail "the packaged vp did not draw an example (exit $code)"
if command -v man >/dev/null; then
    MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/vp.1.gz" 2>&1 >/dev/null | grep . && fail "the packaged manual page warns"
fi

# Every hardening feature.  Control-flow protection (CET) is marked in a
# program only when every object linked into it is marked, the C library's
# start files too; where those are not (Debian 12's), no program linked there
# can be, so hardening-check leaves that out and the program's own code is
# checked instead for the landing pads that -fcf-protection puts at each of
# its functions (a build without it has a handful, from the start files).
if command -v hardening-check >/dev/null; then
    options=""
    if [ "$(dpkg-deb --field "$deb" Architecture)" = amd64 ]; then
        start_files=$(for file in crti.o Scrt1.o; do readlink -f "$(${CXX:-c++} -print-file-name=$file)"; done)
        unmarked=""
        for object in $start_files; do
            readelf -n "$object" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || unmarked="$unmarked $object"
        done
        if [ -n "$unmarked" ]; then
            options="--nocfprotection"
            pads=$(objdump -d "$work/root/usr/bin/vp" | grep -c 'endbr64')
            echo "hardening-check: control-flow protection not marked, as the start files$unmarked are not; the program holds $pads landing pads"
            [ "$pads" -ge 100 ] || fail "the program was not built with -fcf-protection ($pads landing pads)"
        fi
    else
        options="--nocfprotection"
        echo "hardening-check: control-flow protection is checked on amd64 only"
    fi
    # shellcheck disable=SC2086
    hardening-check $options "$work/root/usr/bin/vp" || fail "hardening-check found a feature missing"
else
    echo "hardening-check is not installed (tools/install-deps.sh --package): not run"
fi

if command -v lintian >/dev/null; then
    # lintian reminds root that it runs as root; that line is no verdict.
    lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1
    code=$?
    grep -v 'running with root privileges' "$work/lintian.txt"
    [ "$code" -eq 0 ] || fail "lintian found errors or warnings"
    echo "lintian: $(grep -vc 'running with root privileges' "$work/lintian.txt") tags"
else
    echo "lintian is not installed (tools/install-deps.sh --package): not run"
fi

[ "$status" -eq 0 ] && echo "the package is fine: $deb"
exit $status
