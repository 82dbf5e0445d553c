#!/bin/sh
# Builds Vorlith with CMake after installing whatever Debian packages are missing.
#
#   ./build.sh run      build and start Vorlith
#   ./build.sh test     build and run every test
#   ./build.sh bench    build and run the rendering benchmark
#   ./build.sh format   reformat the sources with the repository's .clang-format
#
# BUILD_DIR (default build) and BUILD_TYPE (default RelWithDebInfo) choose the build;
# WERROR=ON treats compiler warnings as errors; SANITIZE=ON builds with the address and
# undefined-behaviour sanitizers (give it a BUILD_DIR of its own).
set -eu
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
werror=${WERROR:-OFF}
sanitize=${SANITIZE:-OFF}
jobs=$(nproc 2>/dev/null || echo 2)

configure() {
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DVORLITH_WERROR="$werror" \
        -DVORLITH_SANITIZE="$sanitize"
}

case "${1:-}" in
run)
    scripts/install-deps.sh build
    configure
    cmake --build "$build_dir" -j "$jobs" --target vorlith vorlith_frames
    exec "./$build_dir/vorlith"
    ;;
test)
    scripts/install-deps.sh test
    configure
    cmake --build "$build_dir" -j "$jobs"
    cd "$build_dir"
    exec ctest --output-on-failure -j "$jobs"
    ;;
bench)
    scripts/install-deps.sh build
    configure
    cmake --build "$build_dir" -j "$jobs" --target vorlith-bench
    exec "./$build_dir/vorlith-bench"
    ;;
format)
    exec scripts/check-format.sh --fix
    ;;
*)
    echo "usage: $0 run|test|bench|format" >&2
    exit 2
    ;;
esac
