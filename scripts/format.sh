#!/usr/bin/env bash
# Formats every C++ source of the tree in place with .clang-format (Debian's clang-format 14).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc' | xargs -0 -r -n 32 -P "$(nproc)" clang-format -i --style=file
