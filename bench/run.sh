#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the game's performance figures: start-up time and memory against an empty Qt window
# with a menu, the real duration of a move, idle CPU, the cost of one tick, the settings store over
# a file at its size limit, and the solver's speed.
# Usage: bench/run.sh [BUILD_DIR]   (a build with the benchmarks on: the default preset's build/,
# or the release preset's build-release/ after `cmake --preset release && cmake --build
# --preset release`)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
BIN=$BUILD/bin
RUNS=${RUNS:-20}

tmp=$(mktemp -d)
trap 'kill $XVFB 2>/dev/null || true; rm -rf "$tmp"' EXIT
# Xvfb picks a free display and reports it.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 & XVFB=$!
until [ -s "$tmp/display" ]; do sleep 0.05; done
DISP=$(head -1 "$tmp/display")
export DISPLAY=:$DISP HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
unset QT_QPA_PLATFORM
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$BUILD"/game/tarvu.dat "$BUILD"/game/beep.wav "$tmp"/

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
now_ns() { date +%s%N; }

: >"$tmp/game.txt"; : >"$tmp/empty.txt"
# The game and an empty main window with a menu that links Qt Widgets alone, by turns.
for i in $(seq "$RUNS"); do
  "$BIN/bench-window" --mode startup --folder "$tmp" --t0 "$(now_ns)" >>"$tmp/game.txt"
  "$BIN/bench-empty-window" --t0 "$(now_ns)" >>"$tmp/empty.txt"
done
g_ms=$(awk '{print $2}' "$tmp/game.txt" | median); e_ms=$(awk '{print $2}' "$tmp/empty.txt" | median)
g_kb=$(awk '{print $4}' "$tmp/game.txt" | median); e_kb=$(awk '{print $4}' "$tmp/empty.txt" | median)
g_cpu=$(awk '{print $6}' "$tmp/game.txt" | median); e_cpu=$(awk '{print $6}' "$tmp/empty.txt" | median)
echo "start-up to first frame (median of $RUNS, launcher overhead included in both):"
echo "  game  $g_ms ms, $g_cpu ms of processor time, $((g_kb / 1024)) MB resident"
echo "  empty $e_ms ms, $e_cpu ms of processor time, $((e_kb / 1024)) MB resident"
awk -v g="$g_ms" -v e="$e_ms" -v gc="$g_cpu" -v ec="$e_cpu" -v gk="$g_kb" -v ek="$e_kb" \
  'BEGIN { printf "  difference %.1f ms, %.1f ms of processor time, %.1f MB\n",
                 g - e, gc - ec, (gk - ek) / 1024 }'

echo "one move through the real 30 ms timer:"
echo "  $("$BIN/bench-window" --mode move --folder "$tmp" --count 50)"
echo "idle CPU:"
echo "  $("$BIN/bench-window" --mode idle --folder "$tmp" --count 10)"
if [ -x "$BIN/bench-tick" ]; then
  echo "one animation tick:"
  "$BIN/bench-tick" --benchmark_min_time=0.2 2>/dev/null | grep -E '^BM_'
fi
if [ -x "$BIN/bench-settings" ]; then
  echo "the settings file at its size limit:"
  "$BIN/bench-settings" | sed 's/^/  /'
fi
for b in "$BIN"/bench_solver "$BIN"/bench-solve*; do
  [ -x "$b" ] && { echo "solver ($(basename "$b")):"; "$b" 2>/dev/null | tail -n +1; }
done
if [ -x "$BIN/bench-help" ]; then
  echo "the help window at its limits (offscreen):"
  QT_QPA_PLATFORM=offscreen "$BIN/bench-help" --runs 5 --data data 2>/dev/null | sed 's/^/  /'
fi
exit 0
