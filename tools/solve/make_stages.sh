#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the shipped stage file: the ten hand-made teaching stages, then nine blocks of ten
# generated stages, each block harder than the one before. The same tarvu-solve and the same
# seeds always give the same file.
#   tools/solve/make_stages.sh <build>/bin/tarvu-solve [OUT]     (OUT defaults to data/tarvu.dat)
set -eu
solve=${1:?usage: make_stages.sh TARVU-SOLVE [OUT]}
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/../../data/tarvu.dat}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$here/teaching.dat" "$work/stages"
block() { # seed, move range, empty cells, then any further generate options
    seed=$1 moves=$2 empty=$3
    shift 3
    "$solve" generate --seed "$seed" --moves "$moves" --empty "$empty" --avoid "$work/stages" \
        "$@" >"$work/block"
    cat "$work/block" >>"$work/stages"
}
block 11 12-19 1-2 --count 10
block 21 20-29 2-4 --count 10
block 31 30-39 1-3 --count 10
block 41 40-49 2-4 --count 10
block 51 50-59 1-4 --count 10
block 61 60-69 1-4 --count 10
block 71 70-81 1-3 --count 10
block 81 82-95 2-4 --count 10
block 91 96-115 1-4 --count 9
block 100 120-140 1-4 --count 1

# The game reads CR LF lines.
awk '{ printf "%s\r\n", $0 }' "$work/stages" >"$out"
"$solve" check "$out" >/dev/null
echo "wrote $out"
