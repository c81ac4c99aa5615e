#!/usr/bin/env bash
# Installs what is missing, builds and starts the game (the headless demo where there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target quirandel
exec ./build/app/quirandel "$@"
