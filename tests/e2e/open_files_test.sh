#!/bin/sh
# Opens data files from outside the program, on a virtual X display with a window manager:
# named on the command line, the frames file in an IFS window and the window-properties file in
# a Mandelbrot Set window; named to a second copy, which hands them to the first and ends; and
# dropped on the frame from another program. A file of no kind of the program's gets its message
# and opens nothing. Each step is checked on a screenshot.
#
#   open_files_test.sh PROGRAM PROBE_FRAMES FIND_PICTURE WRITE_PROPERTIES DRAG_FILE SCREENSHOTS
set -eu
program=$1
probe=$2
find_picture=$3
write_properties=$4
drag_file=$5
shots=$6
mkdir -p "$shots"

. "$(dirname "$0")/desktop_lib.sh"
start_desktop

# The catalogue's frames files beside the program, under names of the user's; the view of the
# window-properties file is no default one.
files="$work/files"
mkdir "$files"
presets="$(dirname "$program")/frames"
cp "$presets/fern1.fsv" "$files/a.fsv"
cp "$presets/striangl.fsv" "$files/c (copy).fsv"
cp "$presets/striang1.fsv" "$files/d.fsv"
edges="-0.8,-0.7,0.25,0.15"
"$write_properties" "$files/b.fpr" -0.8 -0.7 0.25 0.15 || fail "could not write b.fpr"
echo "just text" >"$files/notes.txt"

# Whether the screenshot shows at least 100 pixels of each colour.
shows_colours() {
    shot=$1
    shift
    for colour in "$@"; do
        [ "$("$probe" "$shot" count "$colour" 0 0 1279 1023)" -gt 100 ] || return 1
    done
}
fern="966428 3CDC3C 46E646 50F050 8CFF5A 28BE78"
triangle="FF3C3C 3CFF3C 508CFF"
equilateral="FFC828 FF5A28 FF288C"

# The information window of a frames load: no caption bar, 4908 x 1212 twips inside a border
# of 2 pixels.
info_gone() {
    ! xwininfo -root -tree | grep -q '331x85+'
}

visible_frames() {
    xdotool search --onlyvisible --name '^Vorlith$' 2>/dev/null | wc -l
}

# vorlith a.fsv b.fpr, from the folder of the files. The Mandelbrot Set window opens last, on
# top, and draws b.fpr's view.
(cd "$files" && exec "$program" a.fsv b.fpr >"$work/vorlith.log" 2>&1) &
app=$!
wait_for 100 xdotool search --onlyvisible --name '^Vorlith$' || fail "the frame did not appear"
frame=$(xdotool search --onlyvisible --name '^Vorlith$' | head -n 1)
picture_drawn() {
    import -window root "$shots/files-opened.png"
    "$find_picture" "$shots/files-opened.png" mandelbrot "$edges"
}
wait_for 100 picture_drawn || fail "no Mandelbrot Set window with the view of b.fpr"
echo "b.fpr: a Mandelbrot Set window draws its view"
# Closing it (Ctrl+F4) uncovers the IFS window with a.fsv's frames.
xdotool windowactivate --sync "$frame"
xdotool key --clearmodifiers ctrl+F4
sleep 0.5
import -window root "$shots/files-fern.png"
shows_colours "$shots/files-fern.png" $fern || fail "the IFS window does not show a.fsv's frames"
echo "a.fsv: an IFS window shows its frames"

# A second copy, started with a name relative to its own folder while the frame is minimised,
# ends at once without a window of its own; the first copy comes forward with the file open.
xdotool windowminimize --sync "$frame"
started=$(date +%s%N)
(cd "$files" && timeout 10 "$program" "c (copy).fsv") >"$work/second.log" 2>&1 ||
    fail "the second copy did not end cleanly"
took=$((($(date +%s%N) - started) / 1000000))
[ "$took" -lt 3000 ] || fail "the second copy took $took ms to end"
wait_for 50 sh -c "! xprop -id $frame _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN" ||
    fail "the frame stayed minimised"
wait_for 30 sh -c '[ "$(xdotool search --onlyvisible --name "^Vorlith\$" | wc -l)" -eq 1 ]' ||
    fail "$(visible_frames) windows named Vorlith"
handed_over() {
    import -window root "$shots/files-handed.png"
    shows_colours "$shots/files-handed.png" $triangle
}
wait_for 50 handed_over || fail "the second copy's file did not open in the first"
echo "second copy: ended at once, its file opened in the first copy"

# A file of no kind of the program's: the identity check's message, and no window.
wait_for 50 info_gone || fail "the information window stayed"
sleep 0.3
import -window root "$shots/files-before-refusal.png"
timeout 10 "$program" "$files/notes.txt" >>"$work/second.log" 2>&1 ||
    fail "the second copy did not end cleanly"
wait_for 50 sh -c '[ "$(xdotool search --onlyvisible --name "^Vorlith\$" | wc -l)" -eq 2 ]' ||
    fail "no message for notes.txt"
import -window root "$shots/files-refused.png"
xdotool key Return
wait_for 30 sh -c '[ "$(xdotool search --onlyvisible --name "^Vorlith\$" | wc -l)" -eq 1 ]' ||
    fail "the message stayed"
sleep 0.5
import -window root "$shots/files-after-refusal.png"
[ "$(compare -metric AE "$shots/files-before-refusal.png" "$shots/files-after-refusal.png" \
    null: 2>&1)" = 0 ] || fail "a window opened for notes.txt"
echo "notes.txt: its message, no window"

# d.fsv dragged from another program's window onto the frame's workspace.
"$drag_file" "$files/d.fsv" >"$work/drag.log" 2>"$work/drag-errors.log" &
dragger=$!
wait_for 50 xdotool search --onlyvisible --name '^Drag source$' || fail "no drag source"
source=$(xdotool search --onlyvisible --name '^Drag source$' | head -n 1)
xdotool windowactivate --sync "$source"
set -- $(outer_geometry "$source")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) mousedown 1
# The source takes hold of the pointer for its drag first.
sleep 1
# The frame answers each position over it; a slow program (under the sanitizers, say) answers
# late, so the pointer rests on the frame until it has.
for place in "$(($1 + $3 / 2 + 10)) $(($2 + $4 / 2 + 10))" "200 200" "500 500" "800 600" \
    "810 610" "815 615"; do
    xdotool mousemove $place
    sleep 0.3
done
sleep 1
xdotool mousemove 820 620
sleep 0.5
xdotool mouseup 1
wait "$dragger" || true
grep -qx taken "$work/drag.log" || fail "the drop was refused: $(cat "$work/drag.log")"
dropped() {
    import -window root "$shots/files-dropped.png"
    shows_colours "$shots/files-dropped.png" $equilateral
}
wait_for 50 dropped || fail "the dropped file did not open"
echo "d.fsv: dropped on the frame, opened"

kill -0 "$app" || fail "the program ended"
echo "PASS"
