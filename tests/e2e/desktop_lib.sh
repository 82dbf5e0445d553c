# The shared start of the end-to-end tests, sourced by each: a private runtime directory, so that
# the lock of a copy running on this desktop is not ours; a virtual X display with a window
# manager; and the helpers fail and wait_for. The script sets `app` to the program's process id
# once it starts it, so that the clean-up ends the program too.
work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
    for pid in $app $wm $xvfb; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    tries=$1
    shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Starts Xvfb (1280 x 1024) and openbox, and exports DISPLAY and XDG_RUNTIME_DIR.
start_desktop() {
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    openbox >"$work/openbox.log" 2>&1 &
    wm=$!
    wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "the window manager did not start"
}
