#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Quirandel needs.
# Idempotent: packages already installed are skipped. Uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git dpkg-dev
  libbullet-dev nlohmann-json3-dev libssl-dev openssl libcli11-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libopenal-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  clang libclang-rt-14-dev clang-format python3
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libsodium-dev postgresql
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
