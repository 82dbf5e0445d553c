#!/bin/sh
# Installs the build into a fresh prefix, checks what lands where, and uses the installed program
# from the root directory through PREFIX/bin/vorlith, the symbolic link to the real program.
#
#   installed_test.sh CMAKE BUILD_DIRECTORY PROGRAM_DIRECTORY SCREENSHOT_DIRECTORY
#
# PROGRAM_DIRECTORY is where the real program lives under the prefix (libexec/vorlith).
set -eu
cmake=$1
build=$2
program_dir=$3
shots=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}
program=$prefix/$program_dir

[ -L "$prefix/bin/vorlith" ] || fail "bin/vorlith is not a symbolic link"
[ "$(readlink -f "$prefix/bin/vorlith")" = "$(readlink -f "$program/vorlith")" ] ||
    fail "bin/vorlith does not lead to $program_dir/vorlith"
"$prefix/bin/vorlith-render" --fractal mandelbrot --size 8x8 -o "$work/view.bmp" ||
    fail "the installed vorlith-render does not run"
cmp -s "$build/help/vorlith.html" "$program/help/vorlith.html" || fail "the help is not installed"
# The frames files beside the program are those of the build, whatever their number.
(cd "$build/frames" && find . -iname '*.fsv' | sort) >"$work/frames-built"
(cd "$program/frames" && find . -type f | sort) >"$work/frames-installed"
cmp -s "$work/frames-built" "$work/frames-installed" ||
    fail "the frames files differ: $(diff "$work/frames-built" "$work/frames-installed" | tr '\n' ' ')"
stray=$(find "$prefix" -name CMakeFiles -o -name Makefile -o -name '*.cmake')
[ -z "$stray" ] || fail "build files installed: $stray"

for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/org.vorlith.Vorlith.png
    identify "$icon" 2>/dev/null | grep -q " PNG ${size}x$size " || fail "no $size px icon"
done
grep -qx 'Icon=org.vorlith.Vorlith' "$prefix/share/applications/org.vorlith.Vorlith.desktop" ||
    fail "the desktop entry names another icon"
[ -f "$prefix/share/metainfo/org.vorlith.Vorlith.metainfo.xml" ] || fail "no metainfo"
# The file types as a desktop finds them, from a MIME database made here of the installed ones.
mkdir "$work/data"
cp -r "$prefix/share/mime" "$work/data/mime"
update-mime-database "$work/data/mime" >"$work/mime.log" 2>&1 ||
    fail "update-mime-database rejects the file types: $(cat "$work/mime.log")"
for name in fern.fsv FERN.FSV view.fpr VIEW.FPR; do
    case $name in
    *.[fF][sS][vV]) want=application/x-vorlith-frames ;;
    *) want=application/x-vorlith-properties ;;
    esac
    got=$(XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" /usr/bin/python3 -c \
        'import sys, gi; gi.require_version("Gio", "2.0"); from gi.repository import Gio
print(Gio.content_type_guess(sys.argv[1])[0])' \
        "$name")
    [ "$got" = "$want" ] || fail "$name is $got, not $want"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "installed layout checked"
"$here/use_installed.sh" "$shots" env -C / "$prefix/bin/vorlith"
