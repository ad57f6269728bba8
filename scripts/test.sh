#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: the full suite (core, windows headless and real under Xvfb,
# sound, stage check), the Windows edition (scripts/windows.sh: cross-built, tested under Wine,
# shipped as a zip and an installer), then the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (with LeakSanitizer), a short fuzzing of every reader, the Debian
# package from install to removal, the format check and clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=$(nproc)
# Everything without a real window in parallel; then the real-window and sound tests one after
# the other (each starts its own X server and sound server), so that a loaded machine cannot
# stretch their timing.
# --no-tests=error everywhere: a run that finds no tests has tested nothing and must fail.
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs" -LE window &&
    ctest --output-on-failure --no-tests=error -L window)

echo "== the Windows edition: cross-built, its tests under Wine (Japanese and English), the zip"
echo "   and the installer in a real window"
# Qt for Windows is built once per machine into /var/cache/tarvu-windows and reused after.
scripts/windows.sh test

echo "== sanitizer build of the unit tests"
cmake --preset asan -DTARVU_BUILD_TESTS=ON -DTARVU_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure --no-tests=error -j"$jobs" -LE 'window|slow')

echo "== short fuzzing of the readers"
cmake --preset fuzz -DTARVU_BUILD_TESTS=ON -DTARVU_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target fuzz_all
(cd build-fuzz && ctest --output-on-failure --no-tests=error -j"$jobs" -L fuzz)

echo "== the Debian package: lintian, install, play as a player, resume, remove"
deb=$(scripts/package.sh)
python3 tests/packaging/deb_install.py "$deb"

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== clang-tidy on the program and the tools (.clang-tidy)"
# The file names are matched against the build's compile commands, so the generated sources in
# the build folder stay out.
run-clang-tidy -p build -quiet -j"$jobs" $(git ls-files 'src/*.cpp' 'tools/*.cpp') >build/clang-tidy.log 2>&1 ||
    { cat build/clang-tidy.log; exit 1; }
echo "all tests passed"
