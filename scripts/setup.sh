#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# setup.sh play|test [cmake options...]: installs what is missing on Debian 12, then builds.
#   play: what building and playing need (compiler, CMake, Qt, the Japanese font, Qt's Japanese
#         texts, the event-sound library); the build leaves out the tests and benchmarks.
#   test: that, and every tool the tests use (X server and xdotool, a window manager, sound
#         servers, clang with its sanitizer runtimes and tidy, Google Benchmark, the Debian
#         packaging tools and AppStream's validator).
# Runs as root, or as a user with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?"usage: setup.sh play|test [cmake options...]"}
shift

PACKAGES=(
  build-essential cmake
  qt6-base-dev qt6-translations-l10n libgl-dev libxcb1-dev
  fonts-ipafont-gothic
  # The build stores the pictures in the form the program reads (tools/art/pixels.py).
  python3
  # The English catalogue: lupdate and lrelease, and their CMake functions.
  qt6-l10n-tools qt6-tools-dev
  # The warning sound: the desktop's event-sound library and its PulseAudio driver, which also
  # plays through PipeWire's PulseAudio service.
  pkg-config libcanberra-dev libcanberra-pulse
)
case "$mode" in
  play)
    CMAKE_OPTIONS=(-DTARVU_BUILD_TESTS=OFF -DTARVU_BUILD_BENCH=OFF)
    ;;
  test)
    PACKAGES+=(
      git
      xvfb xdotool imagemagick x11-utils openbox wmctrl
      pulseaudio pulseaudio-utils sox pipewire pipewire-pulse wireplumber dbus-daemon
      # The screen reader test: the AT-SPI bus and its Python client, as Orca reads it.
      at-spi2-core python3-pyatspi
      clang libclang-rt-14-dev clang-format clang-tidy libbenchmark-dev
      dpkg-dev lintian desktop-file-utils appstream man-db
      # The start-up benchmark's peer: a puzzle game of another toolkit (Netslide, GTK 3).
      sgt-puzzles
    )
    # Stated on every configure: the build folder's cache keeps whatever an earlier play set-up
    # chose, and a test build without its tests would let the test command pass on nothing.
    CMAKE_OPTIONS=(-DTARVU_BUILD_TESTS=ON -DTARVU_BUILD_BENCH=ON)
    ;;
  *)
    echo "usage: setup.sh play|test [cmake options...]" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/packages.sh
. scripts/packages.sh
install_missing_packages "${PACKAGES[@]}"

# The default preset (CMakePresets.json), in BUILD_DIR when that is given.
BUILD_DIR=${BUILD_DIR:-build}
cmake --preset default -B "$BUILD_DIR" "${CMAKE_OPTIONS[@]}" "$@"
cmake --build "$BUILD_DIR" -j"$(nproc)"
