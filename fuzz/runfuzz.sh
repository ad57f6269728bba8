#!/bin/sh
# SPDX-License-Identifier: MIT
# runfuzz.sh TARGET CORPUS SECONDS ARTIFACTS: runs one fuzz target for a bounded time on a copy of
# its seed corpus, so the seeds stay as committed. A crashing input is kept in ARTIFACTS.
set -eu
target=$1 corpus=$2 seconds=$3 artifacts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$corpus/." "$work/"
mkdir -p "$artifacts"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work"
