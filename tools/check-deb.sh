#!/bin/sh
# Checks a Debian package of vp without installing it: its control fields
# (the runtime packages it depends on, SDL2 among them although the program
# loads it only at run time), the files it holds, the program unpacked from
# it drawing an example, and lintian's verdict when lintian is installed.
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
