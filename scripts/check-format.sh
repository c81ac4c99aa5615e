#!/usr/bin/env bash
# Fails, listing them, if any C++ source of the tree differs from what .clang-format makes of it.
# scripts/format.sh fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted="$(git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc' |
    xargs -0 -r -n 1 -P "$(nproc)" sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' sh |
    sort)"
if [ -n "$unformatted" ]; then
    echo "$unformatted"
    echo "check-format: $(echo "$unformatted" | wc -l) file(s) differ from .clang-format; run scripts/format.sh" >&2
    exit 1
fi
echo "check-format: every source follows .clang-format"
