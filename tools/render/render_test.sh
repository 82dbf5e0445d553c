#!/bin/sh
# Checks vorlith-render from the outside: exit statuses, the error line, and the picture's bytes.
#   render_test.sh PATH-TO-vorlith-render
set -u
render=$1
# As root, the test runs in a mount namespace of its own, where it may mount small file systems
# that vanish with it.
if [ "$(id -u)" -eq 0 ] && [ -z "${VORLITH_RENDER_TEST_NAMESPACE:-}" ] &&
    unshare --mount --propagation private true 2>/dev/null; then
    VORLITH_RENDER_TEST_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi
work=$(mktemp -d)
trap 'umount "$work/full" "$work/read-only" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS ARGUMENTS...: runs the renderer, checks its exit status and, for errors, that it
# wrote exactly one line starting "vorlith-render: " to stderr. A command in $runner goes before
# the renderer.
runner=""
expect() {
    want=$1
    shift
    $runner "$render" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne "$want" ]; then
        fail "exit status $got, not $want: $*"
    elif [ "$want" -ne 0 ]; then
        if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q '^vorlith-render: ' "$work/err"; then
            fail "not one error line: $*: $(cat "$work/err")"
        fi
    elif [ -s "$work/err" ]; then
        fail "stderr not empty: $*: $(cat "$work/err")"
    fi
}

expect 0 --help
grep -q '^usage: vorlith-render' "$work/out" || fail "--help prints no usage"

m="--fractal mandelbrot"
# Bad command lines.
expect 2
expect 2 --size 10x10 -o "$work/a.bmp"
expect 2 --fractal julia --size 10x10 -o "$work/a.bmp"
expect 2 $m -o "$work/a.bmp"
for size in 0x5 5x0 10 10x x10 10x10x10 ax5 32768x1 20000x20000; do
    expect 2 $m --size "$size" -o "$work/a.bmp"
done
for edges in 1,2,3 1,2,3,4,5 a,b,c,d 1,2,3,4, "1, 2,3,4" 1e999,0,1,-1 nan,1,1,-1; do
    expect 2 $m --size 10x10 --edges "$edges" -o "$work/a.bmp"
done
expect 2 $m --size 10x10 --threads 0 -o "$work/a.bmp"
expect 2 $m --size 10x10 --bogus 1 -o "$work/a.bmp"
expect 2 $m --size 10x10
expect 2 $m --size 10x10 -o "$work/a.gif"
expect 2 $m --size 10x10 --edges 0,1,1,0 --fpr "$work/view.fpr" -o "$work/a.bmp"
expect 2 $m --size 10x10 --fpr "" -o "$work/a.bmp"
expect 2 $m --size 10x10 -o

# Files that cannot be read or written.
expect 1 $m --size 10x10 --fpr "$work/missing.fpr" -o "$work/a.bmp"
echo "not a window-properties file" >"$work/junk.fpr"
expect 1 $m --size 10x10 --fpr "$work/junk.fpr" -o "$work/a.bmp"
expect 1 $m --size 10x10 -o "$work/missing/a.bmp"
expect 1 $m --size 10x10 -o "$work/missing/a.png"

# A picture whose colours are known: row 0 holds c = 0, 1, 2, 3 (counts 80, 6, 5, 5), row 1
# holds c = 0 - 100000i (count 2: 10^10 is not beyond the bound) and three points with count 1.
expect 0 $m --size 4x2 --edges 0,4,0,-200000 -o "$work/known.bmp"
pixels=$(od -An -v -tx1 -j54 "$work/known.bmp" | tr -s ' \n' ' ')
want=" 00 18 ff 00 08 ff 00 08 ff 00 08 ff 07 07 07 00 58 ff 00 48 ff 00 48 ff "
[ "$pixels" = "$want" ] || fail "known picture's pixels:$pixels"
[ "$(head -c 2 "$work/known.bmp")" = "BM" ] || fail "no BMP signature"

# Any thread count gives the same bytes; so does the default view given as edges.
for fractal in mandelbrot cosine; do
    expect 0 --fractal $fractal --size 37x23 -o "$work/$fractal-all.bmp"
    expect 0 --fractal $fractal --size 37x23 --threads 1 -o "$work/$fractal-one.bmp"
    cmp -s "$work/$fractal-all.bmp" "$work/$fractal-one.bmp" || fail "$fractal: threads differ"
    expect 0 --fractal $fractal --size 37x23 -o "$work/$fractal.PNG"
done
expect 0 $m --size 37x23 --edges -1.8333334,0.8333333,0.9583333,-0.9583333 -o "$work/edges.bmp"
cmp -s "$work/edges.bmp" "$work/mandelbrot-all.bmp" || fail "default edges given as --edges differ"

if command -v identify >/dev/null 2>&1; then
    identify "$work/mandelbrot-all.bmp" | grep -q ' BMP3 37x23 ' || fail "identify: BMP"
    identify "$work/cosine.PNG" | grep -q ' PNG 37x23 ' || fail "identify: PNG"
    for fractal in mandelbrot cosine; do
        differ=$(compare -metric AE "$work/$fractal-all.bmp" "$work/$fractal.PNG" null: 2>&1)
        [ "$differ" = "0" ] || fail "$fractal: PNG and BMP differ in $differ pixels"
    done
else
    echo "identify is not installed: skipping the ImageMagick checks"
fi

# A write that fails leaves the destination as it was and no other file behind, whether the file
# is new or replaces a picture.
#   failed_write DIRECTORY REASON: renders into DIRECTORY, where old.png and old.bmp exist.
failed_write() {
    ls -A "$1" >"$work/before"
    for format in png bmp; do
        cp "$1/old.$format" "$work/kept.$format"
        expect 1 $m --size 400x300 -o "$1/new.$format"
        grep -q "$2" "$work/err" || fail "$2: not in the error line: $(cat "$work/err")"
        expect 1 $m --size 400x300 -o "$1/old.$format"
        cmp -s "$1/old.$format" "$work/kept.$format" || fail "$2: old.$format was changed"
    done
    ls -A "$1" | cmp -s "$work/before" - || fail "$2: files were left: $(ls -A "$1" | tr '\n' ' ')"
}
old_pictures() {
    for format in png bmp; do
        expect 0 $m --size 2x2 -o "$1/old.$format"
    done
}

# A file-size limit holds even for root (sh counts it in blocks of 512 bytes).
mkdir "$work/limit"
old_pictures "$work/limit"
limited() {
    (ulimit -f 2 && exec "$@")
}
runner=limited
failed_write "$work/limit" "File too large"
runner=""

if [ "${VORLITH_RENDER_TEST_NAMESPACE:-}" = 1 ] && mkdir "$work/full" &&
    mount -t tmpfs -o size=128k tmpfs "$work/full" 2>/dev/null; then
    old_pictures "$work/full"
    dd if=/dev/zero of="$work/full/filler" bs=4096 2>/dev/null
    failed_write "$work/full" "No space left on device"
    expect 1 $m --size 2x2 -o "$work/full/small.png"
    [ ! -e "$work/full/small.png" ] || fail "a small picture on a full disk left a file"

    mkdir "$work/read-only"
    mount -t tmpfs -o size=128k tmpfs "$work/read-only"
    old_pictures "$work/read-only"
    mount -o remount,ro "$work/read-only"
    failed_write "$work/read-only" "Read-only file system"
elif [ "$(id -u)" -ne 0 ]; then
    echo "not root: no full disk; a directory without write permission is the read-only case"
    mkdir "$work/read-only"
    old_pictures "$work/read-only"
    chmod a-w "$work/read-only"
    failed_write "$work/read-only" "Permission denied"
    chmod u+w "$work/read-only"
else
    echo "cannot mount a file system here: skipping the full and the read-only disk"
fi

# SIGTERM or SIGINT while a load copies a large file leaves no temporary file, and ends the
# program by that signal. (A background job starts with SIGINT ignored; env gives it back.)
# The largest file a load reads at all: a larger one is refused before it is read.
truncate -s 63M "$work/large.fpr"
for interrupt in TERM:143 INT:130; do
    name=${interrupt%:*}
    mkdir "$work/tmp-$name"
    TMPDIR="$work/tmp-$name" env --default-signal=INT \
        "$render" $m --size 10x10 --fpr "$work/large.fpr" -o "$work/a.bmp" 2>/dev/null &
    pid=$!
    tries=200
    while ! find "$work/tmp-$name" -type f -size +1M | grep -q . && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.05
    done
    kill -s "$name" "$pid"
    { wait "$pid"; } 2>/dev/null
    status=$?
    [ "$tries" -gt 0 ] || fail "SIG$name: the load was not seen under way"
    [ "$status" -eq "${interrupt#*:}" ] || fail "SIG$name: exit status $status"
    left=$(find "$work/tmp-$name" -mindepth 1)
    [ -z "$left" ] || fail "SIG$name: left $left"
done

[ "$failures" -eq 0 ] || exit 1
echo "all vorlith-render checks passed"
