#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the game from its own folder, which also holds its records, solutions and saved position.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/tarvu/tarvu" "$@"
