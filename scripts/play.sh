#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what building and playing need, builds the game (without its tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
exec build/game/tarvu
