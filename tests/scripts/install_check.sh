#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets:
# every file in its place, the installed program running, the manual page
# rendering without a warning and naming every option and key of --help,
# the desktop entry valid and pointing at the program and its icon, the
# icons of the sizes their folders say, and the shell completion.
#   bash install_check.sh BUILD_DIR SOURCE_DIR [CMAKE]
set -u
build=$1
cmake=${3:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
status=0

fail() {
    echo "FAIL: $*"
    status=1
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

man_page=$prefix/share/man/man1/vp.1
desktop=$prefix/share/applications/vantplot.desktop
completion=$prefix/share/bash-completion/completions/vp
docs=$prefix/share/doc/vantplot
icon_sizes="16 24 32 48 64 128 256"
for file in "$prefix/bin/vp" "$man_page" "$desktop" "$completion" "$docs/copyright" "$docs/changelog" \
    "$docs/examples/six-sets.txt" "$docs/examples/sales-crlf.txt"; do
    [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
[ -x "$prefix/bin/vp" ] || fail "bin/vp is not executable"

# The installed program draws an installed example.
"$prefix/bin/vp" --png "$work/six-sets.png" "$docs/examples/six-sets.txt"
code=$?
[ "$code" -eq 0 ] || fail "installed vp: exit $code"
[ -s "$work/six-sets.png" ] || fail "installed vp wrote no PNG"
[ "$("$prefix/bin/vp" --version | head -n 1)" = "Vantplot v1.0" ] || fail "installed vp --version"

# Width and height of a PNG from its header, as "W H".
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in $icon_sizes; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vantplot.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    [ "$(od -An -c -j1 -N3 "$icon" | tr -d ' ')" = "PNG" ] || fail "${size}x${size} icon is not a PNG"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "${size}x${size} icon is $(png_size "$icon")"
done

# The desktop entry starts the installed program and names the icon.
grep -qx 'Exec=vp %f' "$desktop" || fail "desktop entry: Exec is not 'vp %f'"
grep -qx 'Icon=vantplot' "$desktop" || fail "desktop entry: Icon is not vantplot"
# CSV, TSV and folders; each type is a mailcap entry too, so not all of
# text/plain.
grep -qx 'MimeType=text/csv;text/tab-separated-values;inode/directory;' "$desktop" ||
    fail "desktop entry: MimeType is $(grep '^MimeType=' "$desktop")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >"$work/validate.txt" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.txt")"
    [ ! -s "$work/validate.txt" ] || fail "desktop-file-validate: $(cat "$work/validate.txt")"
else
    echo "desktop-file-validate is not installed: the desktop entry's syntax is not checked"
fi

# The manual page renders without a warning and names every option and
# every key that --help lists.
if command -v man >/dev/null && command -v groff >/dev/null; then
    MANWIDTH=80 man --warnings -l "$man_page" >"$work/man.txt" 2>"$work/man-warnings.txt"
    [ ! -s "$work/man-warnings.txt" ] || fail "man warns: $(cat "$work/man-warnings.txt")"
    groff -ww -man -z "$man_page" >"$work/groff.txt" 2>&1
    [ ! -s "$work/groff.txt" ] || fail "groff warns: $(cat "$work/groff.txt")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "DATA FILE" "EXIT STATUS" FILES EXAMPLES; do
        grep -qx "$section" "$work/man.txt" || fail "manual page: no section $section"
    done
    # The first word of each entry of --help's Options and Keys sections.
    "$prefix/bin/vp" --help | awk '/^(Options|Keys):$/ { on = 1; next } /^$/ { on = 0 }
        on { sub(/^  /, ""); split($0, part, "  "); n = split(part[1], names, ", ");
             for (i = 1; i <= n; i++) { sub(/ .*/, "", names[i]); print names[i] } }' >"$work/names.txt"
    [ "$(wc -l <"$work/names.txt")" -ge 20 ] || fail "could not read the options and keys of --help"
    while IFS= read -r name; do
        grep -qF -- "$name" "$work/man.txt" || fail "manual page does not name $name"
    done <"$work/names.txt"
else
    echo "man or groff is not installed: the manual page is not rendered"
fi
if command -v lexgrog >/dev/null; then
    lexgrog "$man_page" | grep -q ': "vp - ' || fail "lexgrog finds no NAME line: $(lexgrog "$man_page")"
fi

# The completion: options after "-", files after --png (and --png=), nothing
# after --keys.
mkdir "$work/pictures"
touch "$work/pictures/one.png"
complete_words() {
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vp; printf "%s\n" "${COMPREPLY[@]}"' \
        complete "$completion" "$@"
}
complete_words vp --p | grep -qx -- --png || fail "completion: vp --p does not offer --png"
complete_words vp --png "$work/pictures/o" | grep -qx -- "$work/pictures/one.png" || fail "completion: --png gives no file"
complete_words vp --png = "$work/pictures/o" | grep -qx -- "$work/pictures/one.png" || fail "completion: --png=FILE gives no file"
[ "$(complete_words vp --separator = t)" = tab ] || fail "completion: --separator=t does not give tab"
[ -z "$(complete_words vp --keys "")" ] || fail "completion: --keys offers words"
[ "$(complete_words vp --separator t)" = tab ] || fail "completion: --separator t does not give tab"
[ -z "$(complete_words vp --columns "")" ] || fail "completion: --columns offers words"
complete_words vp "$work/pic" | grep -qx -- "$work/pictures" || fail "completion: no directory for the argument"
complete_words vp --ega "" >/dev/null || fail "completion: the argument after an option"

exit $status
