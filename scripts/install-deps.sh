#!/usr/bin/env bash
# Installs the Debian packages Orvax builds, tests and runs with. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libimgui-dev libglm-dev libglew-dev libstb-dev libsdl2-dev
  libopenal-dev libmpg123-dev libbox2d-dev
  libgtest-dev libgmock-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core zenity
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
