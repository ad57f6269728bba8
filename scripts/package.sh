#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# package.sh: builds the Debian package tarvu_<version>-1_<arch>.deb in build-deb/ from the
# package preset (a Release build with the prefix /usr) with Debian's standard compiler and
# linker flags, and prints its path. Needs what `setup.sh test` installs (dpkg-shlibdeps of
# dpkg-dev finds the package's dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DEB_BUILD_DIR:-build-deb}
# Every hardening Debian offers, binding at load time included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
mkdir -p "$build"
log="$PWD/$build/package.log"
step() {
    "$@" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
: >"$log"
step cmake --preset package -B "$build" -DTARVU_BUILD_TESTS=OFF -DTARVU_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
step cmake --build "$build" -j"$(nproc)"
rm -f "$build"/tarvu_*.deb
(cd "$build" && step cpack -G DEB)
ls "$PWD/$build"/tarvu_*.deb
