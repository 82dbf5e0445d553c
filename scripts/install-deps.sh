#!/bin/sh
# Installs the Debian packages Vorlith needs, skipping those already present.
#   scripts/install-deps.sh build   what building and running the program needs
#   scripts/install-deps.sh test    that, plus what the test suite needs
#   scripts/install-deps.sh fuzz    that, plus clang and libFuzzer for fuzz/run.sh
set -eu

build_packages="cmake g++ make qt6-base-dev qt6-qpa-plugins libgl-dev libgtest-dev libgmock-dev \
libhwy-dev fonts-dejavu-core"
test_packages="$build_packages clang-format xvfb xdotool imagemagick x11-utils openbox \
dbus-daemon at-spi2-core python3-pyatspi"
fuzz_packages="$test_packages clang libclang-rt-14-dev"

case "${1:-build}" in
build) wanted=$build_packages ;;
test) wanted=$test_packages ;;
fuzz) wanted=$fuzz_packages ;;
*)
    echo "usage: $0 build|test|fuzz" >&2
    exit 2
    ;;
esac

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Missing packages:$missing" >&2
    echo "Install them as root (apt-get install$missing), or install sudo." >&2
    exit 1
fi

echo "Installing:$missing"
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
