#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DTARVU_BUILD_BENCH=OFF
exec build/game/tarvu
