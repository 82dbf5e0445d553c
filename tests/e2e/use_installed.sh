#!/bin/sh
# Uses an installed Vorlith, started by the given command, as a person would, on a virtual X
# display with a window manager: opens "Fern #1" from File > Fractals... with the keyboard
# (Ctrl+F, Down four times to the list's fourth entry, Enter) and checks that the frame holds a
# child window captioned "Fern #1 - [EDIT] - Hide Frame, Different Color" and that no message box
# came up; then opens Help > Search for Help on... and checks that the index lists the help
# document's headings, which it does only when the document was found beside the program. The
# child windows live inside the frame's X window, and the index is no window either, so both are
# read from the accessibility bus.
#
#   use_installed.sh SCREENSHOT_DIRECTORY COMMAND [ARGUMENT...]
#
# The command runs with DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR set for this display
# and with Qt's accessibility on; it must end up as the program's process (exec).
set -eu
shots=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"

work=$(mktemp -d)
xvfb=""
wm=""
bus=""
app=""
cleanup() {
    for pid in $app $wm $bus $xvfb; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $app $wm $bus $xvfb; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$xvfb" ]; then
        import -window root "$shots/fern-failed.png" 2>/dev/null || true
    fi
    for log in "$work"/*.log; do
        [ -s "$log" ] && sed "s|^|$(basename "$log"): |" "$log" >&2
    done
    exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    deadline=$(($(date +%s) + $1))
    shift
    while ! "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Debian's python3, which has python3-gi, even where another python3 comes first in PATH.
tree() {
    /usr/bin/python3 "$here/accessible_tree.py"
}

# A private runtime directory: the lock of a copy running on this desktop is not ours.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm=$!
wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "the window manager did not start"
# A session bus on an abstract socket, which a program in a chroot reaches as well; it starts
# the accessibility bus when the program asks for it.
dbus-daemon --session --nofork --address="unix:abstract=vorlith-e2e-$$" --print-address=4 \
    4>"$work/bus" 2>"$work/dbus.log" &
bus=$!
wait_for 10 test -s "$work/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

started=$(date +%s%N)
"$@" >"$work/vorlith.log" 2>&1 &
app=$!
wait_for 30 xdotool search --onlyvisible --name '^Vorlith$' || fail "the frame did not appear"
wait_for 10 sh -c '! xwininfo -root -tree | grep -q "392x210+"' || fail "the splash stayed"
frame=$(xdotool search --onlyvisible --name '^Vorlith$' | head -n 1)

xdotool windowactivate --sync "$frame"
xdotool key --clearmodifiers ctrl+f
wait_for 10 xdotool search --onlyvisible --name '^Choose Fractal$' || fail "no Choose Fractal"
xdotool key Down Down Down Down Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Choose Fractal$"' ||
    fail "Choose Fractal stayed"

caption="frame 'Vorlith' > layered pane '' > frame 'Fern #1 - [EDIT] - Hide Frame, Different Color'"
wait_for 20 sh -c "/usr/bin/python3 '$here/accessible_tree.py' | grep -qxF \"\$1\"" - \
    "$caption" || fail "no child window captioned Fern #1: $(tree | grep -F "> frame '")"
opened=$(date +%s%N)
# Loading the frames shows an information window for 1.6 seconds; a failure shows a message box
# titled Vorlith beside the frame, which waits for the user.
sleep 2.5
import -window root "$shots/fern.png"
windows=$(xdotool search --onlyvisible --name '^Vorlith$' | wc -l)
[ "$windows" -eq 1 ] || fail "a message box came up: $(tree | grep -F -e "alert '" -e "label '")"
echo "Fern #1 open $(((opened - started) / 1000000)) ms after the start"

xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key s
wait_for 10 xdotool search --onlyvisible --name '^Vorlith Help$' || fail "no help window"
wait_for 10 sh -c "/usr/bin/python3 '$here/accessible_tree.py' |
    grep -qF \"filler 'Vorlith Help' > filler '' > list '' > list item '\"" ||
    fail "the help index is empty: the help document was not found"
import -window root "$shots/help.png"
kill -0 "$app" || fail "the program ended"
echo "PASS"
