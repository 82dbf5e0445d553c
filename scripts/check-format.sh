#!/bin/sh
# Checks that every C++ file of the project is formatted with the repository's .clang-format.
#   scripts/check-format.sh         report unformatted files and fail
#   scripts/check-format.sh --fix   reformat them in place
set -eu
cd "$(dirname "$0")/.."
files=$(find src tests tools fuzz packaging -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ -z "$files" ] && exit 0
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
