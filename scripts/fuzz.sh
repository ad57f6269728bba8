#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# fuzz.sh [SECONDS]: builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target for SECONDS (default 300), all at once, then
# prints the executions of each. The corpora grow in the build folder's fuzz-work/, seeded from
# fuzz/corpus/, which stays as committed; crashing inputs land in fuzz-artifacts/.
# FUZZ_BUILD_DIR chooses the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
build=${FUZZ_BUILD_DIR:-build-fuzz}
# The fuzz preset (CMakePresets.json): clang, the sanitizers, the readers without the widgets.
cmake --preset fuzz -B "$build" -DTARVU_BUILD_BENCH=OFF >/dev/null
targets=(textio recordfile positionfile solutionfile msdos stagefile)
cmake --build "$build" -j"$(nproc)" --target fuzz_all >"$build/fuzz-build.log" ||
    { cat "$build/fuzz-build.log"; exit 1; }
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
    work="$build/fuzz-work/$t"
    mkdir -p "$work" "$build/fuzz-artifacts/$t"
    cp -n fuzz/corpus/"$t"/* "$work"/
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$t/" "$work" >"$build/fuzz-$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=ok; else result=FAILED failed=1; fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/fuzz-$t.log")
    printf '%-14s %-6s %12s executions in %ss (%s/s), corpus %s files\n' "$t" "$result" \
        "${execs:-?}" "$seconds" "${rate:-?}" "$(ls "$build/fuzz-work/$t" | wc -l)"
done
if [ "$failed" -ne 0 ]; then
    echo "a target failed: see $build/fuzz-<target>.log and $build/fuzz-artifacts/" >&2
    exit 1
fi
