#!/bin/sh
# Starts the built program on a virtual X display with a window manager and uses it as a person
# would: the splash comes and goes, the maximised frame is up, File > Fractals... opens the
# Mandelbrot Set from the keyboard, and the window's picture is compared, pixel for pixel, with
# the core's own rendering of the same size. A second copy started meanwhile ends at once.
#
#   desktop_test.sh PROGRAM FIND_PICTURE SCREENSHOT_DIRECTORY
set -eu
program=$1
find_picture=$2
shots=$3
mkdir -p "$shots"

. "$(dirname "$0")/desktop_lib.sh"
start_desktop

"$program" >"$work/vorlith.log" 2>&1 &
app=$!
started=$(date +%s%N)

# The splash: a window without a caption, 5796 x 3060 twips inside its 3-pixel border.
wait_for 50 splash_up || fail "no splash"
import -window root "$shots/splash.png"

wait_for 100 xdotool search --onlyvisible --name '^Vorlith$' || fail "the frame did not appear"
wait_for 50 splash_gone || fail "the splash stayed"
gone=$(date +%s%N)
[ $(((gone - started) / 1000000)) -ge 1200 ] || fail "the splash went before 1.2 seconds"
sleep 0.5
import -window root "$shots/started.png"
frame=$(xdotool search --onlyvisible --name '^Vorlith$' | head -n 1)
width=$(xdotool getwindowgeometry "$frame" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$width" -ge 1270 ] || fail "the frame is not maximised (width $width)"
echo "frame up, maximised, splash gone"

# A second copy ends at once and leaves the first running.
timeout 10 "$program" >"$work/second.log" 2>&1 || fail "the second copy did not end cleanly"
kill -0 "$app" || fail "the first copy ended"
[ "$(xdotool search --onlyvisible --name '^Vorlith$' | wc -l)" -eq 1 ] ||
    fail "the second copy showed a window"
echo "second copy ended at once"

# File > Fractals... (Ctrl+F), the first entry, View.
xdotool windowactivate --sync "$frame"
xdotool key --clearmodifiers ctrl+f
wait_for 50 xdotool search --onlyvisible --name '^Choose Fractal$' || fail "no Choose Fractal"
xdotool key Down Return
wait_for 50 sh -c '! xdotool search --onlyvisible --name "^Choose Fractal$"' ||
    fail "Choose Fractal stayed"
sleep 2
import -window root "$shots/mandelbrot.png"
# A child window is no window of its own on the display; the tool box shows that one is
# active: the six buttons of an escape-time window, 6 x 360 twips high.
toolbox=$(xdotool search --onlyvisible --name '^Tool Box$' | head -n 1)
[ -n "$toolbox" ] || fail "no tool box"
height=$(xdotool getwindowgeometry "$toolbox" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
[ "$height" -eq 144 ] || fail "the tool box does not serve an escape-time window (height $height)"
"$find_picture" "$shots/mandelbrot.png" mandelbrot || fail "the picture differs from the core's"

kill -0 "$app" || fail "the program ended"
echo "PASS"
