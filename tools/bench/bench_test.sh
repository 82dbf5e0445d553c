#!/bin/sh
# Runs vorlith-bench --quick and checks that it ends with one result line per case, in order.
#   bench_test.sh PATH-TO-vorlith-bench
set -eu
cases="mandelbrot-1thread mandelbrot-allcores cosine-1thread cosine-allcores window-pass mandelbrot-independent"
output=$("$1" --quick)
printf '%s\n' "$output"
count=$(echo $cases | wc -w)
printf '%s\n' "$output" | tail -n "$count" | awk -v cases="$cases" '
    { names = names (NR > 1 ? " " : "") $1 }
    $0 !~ /^[a-z0-9-]+ [0-9]+\.[0-9] MP\/s [0-9]+\.[0-9]x$/ { bad = 1 }
    END {
        if (bad || names != cases) {
            print "FAIL: the last lines are not the results of: " cases
            exit 1
        }
    }'
