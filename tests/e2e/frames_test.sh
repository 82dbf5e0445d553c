#!/bin/sh
# Opens the catalogue's Fern #1 from File > Fractals... as a person would, on a virtual X display
# with a window manager: the small information window shows the file's description and author
# above the other windows for about 1.6 seconds, and then the fern's frames are drawn in their
# colours inside the window's silver unit square. Each step is checked on a screenshot.
#
#   frames_test.sh PROGRAM PROBE_FRAMES SCREENSHOT_DIRECTORY
set -eu
program=$1
probe=$2
shots=$3
mkdir -p "$shots"

. "$(dirname "$0")/desktop_lib.sh"
start_desktop
start_program
wait_for 50 splash_gone || fail "the splash stayed"

# The information window: no caption bar, 4908 x 1212 twips inside a border of 2 pixels.
info_line() {
    xwininfo -root -tree | grep '"vorlith": ("vorlith" "vorlith")  331x85+'
}

# File > Fractals..., the fourth entry, "Fern #1" (the first Down selects the first entry).
xdotool windowactivate --sync "$frame"
xdotool key --clearmodifiers ctrl+f
wait_for 50 xdotool search --onlyvisible --name '^Choose Fractal$' || fail "no Choose Fractal"
xdotool key Down Down Down Down Return
wait_for 30 info_line || fail "no information window"
seen=$(date +%s%N)
import -window root "$shots/frames-info.png"
set -- $(info_line)
info=$1
place=$(echo "$6" | sed 's/^+//')
x=${place%+*}
y=${place#*+}
xprop -id "$info" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
    fail "the information window is not kept above the others"
[ -z "$(xprop -id "$info" WM_NAME | sed -n 's/.*= "\(.*\)"/\1/p')" ] ||
    fail "the information window has a caption"
# Its bold and plain texts in black on the dialog grey: the title line and the two rows.
for row in "10 13 300 29" "20 33 320 49" "20 53 320 70"; do
    set -- $row
    [ "$("$probe" "$shots/frames-info.png" count 000000 $((x + $1)) $((y + $2)) $((x + $3)) \
        $((y + $4)))" -gt 40 ] || fail "the information window's text is not drawn ($row)"
done
echo "information window up, on top, its texts drawn"

wait_for 50 sh -c '! xwininfo -root -tree | grep -q "331x85+"' ||
    fail "the information window stayed"
gone=$(date +%s%N)
[ $(((gone - seen) / 1000000)) -ge 1400 ] || fail "the information window went too soon"
sleep 0.5
import -window root "$shots/frames-fern.png"
square=$("$probe" "$shots/frames-fern.png" square) || fail "no unit square on the screen"
set -- $square
echo "unit square at $*"
# Each of the fern's six frames in its own colour, inside the square.
for colour in 966428 3CDC3C 46E646 50F050 8CFF5A 28BE78; do
    count=$("$probe" "$shots/frames-fern.png" count $colour "$1" "$2" "$3" "$4")
    [ "$count" -gt 20 ] || fail "the frame in $colour is not drawn ($count pixels)"
done
echo "Fern #1: six frames drawn in the unit square"

kill -0 "$app" || fail "the program ended"
echo "PASS"
