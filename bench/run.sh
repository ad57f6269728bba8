#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the game's performance figures: start-up time, processor time and memory against an
# empty Qt window with a menu and against a puzzle game of another toolkit, the real duration of a
# move, idle CPU, the cost of one tick, the settings store over a file at its size limit, and the
# solver's speed.
# Usage: [BEFORE=OTHER_GAME] bench/run.sh [BUILD_DIR]   (a build with the benchmarks on: the
# default preset's build/, or the release preset's build-release/ after `cmake --preset release
# && cmake --build --preset release`)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
BIN=$BUILD/bin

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
export XDG_DATA_HOME=$tmp/data

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# Start-up: the game as the player starts it, an empty main window with a menu that links Qt
# Widgets alone, the same with the game's menu titles on its bar (what the toolkit charges for
# drawing those words, kanji among them, apart from the game's work), and a puzzle game of another
# toolkit (Simon Tatham's Netslide, GTK 3, from Debian's sgt-puzzles) when it is installed, by
# turns in the one X server. bench-launch measures each from outside alike: from the start of its
# process to the mapping of its window, and the processor time of all its threads, its resident
# memory (all of it, and its own: the heap and stacks, without the pages of the libraries and
# fonts it maps, which it shares with every program that maps them) and the instructions its main
# thread ran at that moment (the instructions are what a busy machine disturbs least).
mkdir -p "$tmp/game"
cp "$BUILD"/game/tarvu "$BUILD"/game/tarvu.dat "$BUILD"/game/beep.wav "$tmp/game"/
PEER=${PEER:-/usr/games/sgt-netslide}
STARTS=${STARTS:-11}
names=(game empty menus)
if [ -x "$PEER" ]; then names+=(peer); fi
# BEFORE=path/to/an/other/build/game/tarvu adds that build of the game, started by the same turns
# from a folder of its own with the same files: a change measured in one run.
if [ -n "${BEFORE:-}" ]; then
  mkdir -p "$tmp/before"
  cp "$BEFORE" "$BUILD"/game/tarvu.dat "$BUILD"/game/beep.wav "$tmp/before"/
  names+=(before)
fi
start() {
  case $1 in
    game) "$BIN/bench-launch" "$tmp/game/tarvu" ;;
    before) "$BIN/bench-launch" "$tmp/before/tarvu" ;;
    empty) "$BIN/bench-launch" "$BIN/bench-empty-window" ;;
    menus) "$BIN/bench-launch" "$BIN/bench-empty-window" --game-menus ;;
    peer) "$BIN/bench-launch" "$PEER" ;;
  esac
}
for n in "${names[@]}"; do : >"$tmp/$n.txt"; done
for _ in $(seq "$STARTS"); do
  for n in "${names[@]}"; do start "$n" >>"$tmp/$n.txt"; done
done
declare -A wall cpu rss ins anon
for n in "${names[@]}"; do
  wall[$n]=$(awk '{print $2}' "$tmp/$n.txt" | median)
  cpu[$n]=$(awk '{print $4}' "$tmp/$n.txt" | median)
  rss[$n]=$(awk '{print $6}' "$tmp/$n.txt" | median)
  ins[$n]=$(awk '{print $8}' "$tmp/$n.txt" | median)
  anon[$n]=$(awk '{print $10}' "$tmp/$n.txt" | median)
done
echo "start-up to the window (median of $STARTS starts each, by turns; empty: an empty window with"
echo "a menu, menus: the same with the game's menu titles; memory: resident, and of that its own;"
echo "instructions: user space, main thread, -1 where the kernel allows no counter):"
for n in "${names[@]}"; do
  awk -v n="$n" -v w="${wall[$n]}" -v c="${cpu[$n]}" -v r="${rss[$n]}" -v i="${ins[$n]}" \
      -v a="${anon[$n]}" \
    'BEGIN { printf "  %-6s %6.1f ms, %6.1f ms of processor time, %5.1f MB resident (%4.1f MB" \
                    " its own), %6.1f million instructions\n", n, w, c, r / 1024, a / 1024, i }'
done
for n in "${names[@]}"; do
  [ "$n" = game ] && continue
  awk -v n="$n" -v gw="${wall[game]}" -v gc="${cpu[game]}" -v gr="${rss[game]}" \
      -v gi="${ins[game]}" -v ga="${anon[game]}" -v w="${wall[$n]}" -v c="${cpu[$n]}" \
      -v r="${rss[$n]}" -v i="${ins[$n]}" -v a="${anon[$n]}" \
    'BEGIN { printf "  game / %-5s %.2f x wall, %.2f x processor, %.2f x memory, %.2f x" \
                    " instructions (%+.1f ms, %+.1f ms, %+.1f MB, of its own %+.1f MB)\n", n,
                    gw / w, gc / c, gr / r, (i > 0 ? gi / i : 0), gw - w, gc - c,
                    (gr - r) / 1024, (ga - a) / 1024 }'
done
[ -x "$PEER" ] || echo "  (no peer: install sgt-puzzles for $PEER)"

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
