#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what building and playing need, builds the game (without its tests) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
# A root shell or a bare console has no runtime folder, and Qt says so on every start though
# nothing is wrong; a private one of this run (mode 0700, as Qt asks) keeps it quiet.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d "${TMPDIR:-/tmp}/tarvu-runtime-XXXXXX")"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  build/game/tarvu "$@"
  exit
fi
exec build/game/tarvu "$@"
