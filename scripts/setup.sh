#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the game needs to build, run and be tested on Debian 12, then builds it.
# Runs as root, or as a user with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake git python3
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev
  fonts-ipafont-gothic
  xvfb xdotool imagemagick x11-utils
  pulseaudio pulseaudio-utils sox
  clang libclang-rt-14-dev clang-format clang-tidy libbenchmark-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD_DIR" -j"$(nproc)"
