#!/bin/sh
# Checks vorlith-render from the outside: exit statuses, the error line, and the picture's bytes.
#   render_test.sh PATH-TO-vorlith-render
set -u
render=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS ARGUMENTS...: runs the renderer, checks its exit status and, for errors, that it
# wrote exactly one line starting "vorlith-render: " to stderr.
expect() {
    want=$1
    shift
    "$render" "$@" >"$work/out" 2>"$work/err"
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

[ "$failures" -eq 0 ] || exit 1
echo "all vorlith-render checks passed"
