#!/bin/sh
# Installs the Debian package on a fresh Debian 12 made here (debootstrap, variant minbase) with
# apt-get, which must find every dependency the package declares, and then uses the installed
# program there as a person would (use_installed.sh): the X server, the window manager and the
# buses run outside, the program inside the chroot.
#
#   deb_install_test.sh PACKAGE.deb SCREENSHOT_DIRECTORY
#
# It needs root, debootstrap, unshare and Debian's package registry (the mirror this machine's
# apt uses, or VORLITH_DEBIAN_MIRROR); where one is missing it says so and is skipped (exit 0).
set -eu
PATH=$PATH:/usr/sbin:/sbin # debootstrap and chroot
package=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "SKIPPED: the package's install test: $*"
    exit 0
}

# The first mirror of bookworm in apt's sources, in either format.
debian_mirror() {
    if [ -n "${VORLITH_DEBIAN_MIRROR:-}" ]; then
        echo "$VORLITH_DEBIAN_MIRROR"
        return
    fi
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        awk '/^URIs:/ { uris = $2 } /^Suites:/ { suites = $0 }
             /^$/ { if (suites ~ /bookworm( |$)/ && uris != "") { print uris; exit } uris = "" }
             END { if (suites ~ /bookworm( |$)/ && uris != "") print uris }' "$sources"
    done | head -n 1 | grep . && return
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[/ && $(i + 1) == "bookworm") {
             print $i; exit } }'
}

[ "$(id -u)" -eq 0 ] || skip "it must run as root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
[ -f "$package" ] || { echo "FAIL: no package $package" >&2; exit 1; }
# The mounts below live in a mount namespace of this test's own, and vanish with it.
if [ -z "${VORLITH_DEB_TEST_NAMESPACE:-}" ]; then
    unshare --mount --propagation private true 2>/dev/null || skip "unshare --mount is refused"
    VORLITH_DEB_TEST_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi
mirror=$(debian_mirror) || true
[ -n "$mirror" ] || skip "apt names no mirror of bookworm (set VORLITH_DEBIAN_MIRROR)"

work=$(mktemp -d /var/tmp/vorlith-deb-test.XXXXXX)
root=$work/root
mounts() {
    awk -v under="$root/" 'index($2, under) == 1 { print $2 }' /proc/self/mounts | sort -r
}
cleanup() {
    for mount in $(mounts); do
        umount "$mount" || true
    done
    if [ -n "$(mounts)" ]; then
        echo "still mounted under $root: left in place" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

seconds() {
    date +%s
}
start=$(seconds)
echo "making a Debian 12 (minbase) from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -n 20 "$work/debootstrap.log"
    skip "debootstrap could not make the system"
}
made=$(seconds)
mount -t proc proc "$root/proc"
cp "$package" "$root/tmp/vorlith.deb"
chroot "$root" apt-get update -q >"$work/apt.log" 2>&1 || {
    tail -n 20 "$work/apt.log"
    skip "apt-get update in the new system failed"
}
chroot "$root" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends /tmp/vorlith.deb >>"$work/apt.log" 2>&1 || {
    tail -n 30 "$work/apt.log"
    echo "FAIL: the package does not install" >&2
    exit 1
}
installed=$(seconds)
echo "installed with $(grep -c '^Get:' "$work/apt.log") downloads" \
    "($(sed -n 's/^Fetched \([^ ]* [^ ]*\).*/\1/p' "$work/apt.log" | tail -n 1))"

chroot "$root" /usr/bin/vorlith-render --fractal cosine --size 16x16 -o /tmp/view.png ||
    { echo "FAIL: vorlith-render does not run" >&2; exit 1; }
# The program reaches the X server and the buses through their abstract sockets, and the
# accessibility bus through the runtime directory, which appears at the same path inside.
"$here/use_installed.sh" "$shots" sh -c '
    mkdir -p "$1$XDG_RUNTIME_DIR"
    mount --bind "$XDG_RUNTIME_DIR" "$1$XDG_RUNTIME_DIR"
    exec chroot "$1" /usr/bin/vorlith' - "$root"
used=$(seconds)
echo "seconds: debootstrap $((made - start)), install $((installed - made))," \
    "use $((used - installed)), in all $((used - start))"
