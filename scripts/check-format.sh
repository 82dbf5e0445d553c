#!/bin/sh
# Checks that every C++ file of the project is formatted with the repository's .clang-format.
#   scripts/check-format.sh         report unformatted files and fail
#   scripts/check-format.sh --fix   reformat them in place
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[ -z "$files" ] && exit 0
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
