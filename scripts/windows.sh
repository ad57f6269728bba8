#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# windows.sh [qt|build|package|test|all]: the Windows edition, cross-built on Debian 12.
#   qt:      installs what it needs from Debian (MinGW-w64, Wine, NSIS, zip, Qt's host tools) and
#            builds Qt's qtbase for Windows from Debian's own source package, once per machine,
#            into a cache outside the clone (TARVU_WINDOWS_CACHE, /var/cache/tarvu-windows). The
#            cache is keyed by the source version, the configure options, the toolchain file and
#            the MinGW compiler, and built again whenever the key changes.
#   build:   qt, then the game and its test programs through the windows preset (build-windows).
#   package: build, then build-windows/tarvu-1.1.0-win64.zip and tarvu-1.1.0-setup.exe.
#   test:    package, then the test programs under Wine in a Japanese and an English locale, and
#            the real-window test of the zip and the installer (tests/windows).
#   all:     the same as test (the default).
# Runs as root, or as a user with sudo (for the packages and the cache folder).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
stage=${1:-all}
cache=${TARVU_WINDOWS_CACHE:-/var/cache/tarvu-windows}
jobs=${TARVU_WINDOWS_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

PACKAGES=(
  cmake ninja-build dpkg-dev zip unzip xvfb xdotool imagemagick python3
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 nsis
  # The host's Qt tools (moc, rcc, uic, lupdate, lrelease) build the Windows Qt and the game;
  # Qt's own catalogues are the same files on every system.
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  # The Japanese faces shipped beside the program, which the Windows test programs use too.
  fonts-ipafont-gothic
  locales
)

# shellcheck source=scripts/packages.sh
. scripts/packages.sh

install_packages() {
  install_missing_packages "${PACKAGES[@]}"
  # The Wine tests run the game under a Japanese and an English locale; each must be generated.
  local loc missing_locales=0
  for loc in ja_JP.UTF-8 en_US.UTF-8; do
    if ! locale -a 2>/dev/null | grep -qix "${loc/UTF-8/utf8}"; then
      $SUDO sed -i "s/^# *\(${loc} UTF-8\)/\1/" /etc/locale.gen
      missing_locales=1
    fi
  done
  if [ $missing_locales -eq 1 ]; then
    $SUDO locale-gen
  fi
}

# Debian's source packages need a deb-src entry of the same archive as the binary packages.
enable_sources() {
  if apt-cache showsrc qt6-base >/dev/null 2>&1 && [ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then
    return
  fi
  echo "Adding the Debian source archive to apt's sources"
  $SUDO tee /etc/apt/sources.list.d/tarvu-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $SUDO apt-get update -qq
}

# What Qt is built with: only what the game uses (Core, Gui, Widgets, Test, the Windows platform
# plugin, the image formats), shared, so that it ships under the LGPL as replaceable DLLs.
QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  # The host's .pc files describe Linux libraries and must not leak into a Windows build.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  # The Windows platform plugin reaches for OpenGL's context when dynamicgl stays on.
  -DFEATURE_dynamicgl=OFF
  # Debian has no MinGW builds of these libraries: Qt's bundled copies are used.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  -DFEATURE_system_textmarkdownreader=OFF
  -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  # Debian's source package leaves out the Wintab headers that tablet events need.
  -DFEATURE_tabletevent=OFF
)

qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev-tools; }

qt_key() {
  {
    qt_version
    echo
    printf '%s\n' "${QT_OPTIONS[@]}"
    cat "$root/cmake/mingw-w64-x86_64.cmake"
    dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    "$triplet-g++-posix" -dumpfullversion
  } | sha256sum | cut -c1-16
}

qt_prefix() { echo "$cache/qt-$(qt_version | tr -c 'A-Za-z0-9.\n' '_')-$(qt_key)"; }

build_qt() {
  local prefix work src
  prefix=$(qt_prefix)
  if [ -f "$prefix/.complete" ]; then
    echo "Qt for Windows: $prefix (cached)"
    return
  fi
  enable_sources
  $SUDO mkdir -p "$cache"
  [ -w "$cache" ] || $SUDO chown "$(id -u):$(id -g)" "$cache"
  work="$prefix.work"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  # The installed Qt remembers the path of its toolchain file and chain-loads it: a copy of it
  # lives in the cache beside that Qt, so the cache does not depend on where the clone is.
  cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix.toolchain.cmake"
  echo "Fetching Debian's source of qt6-base $(qt_version)"
  (cd "$work" && apt-get source -qq "qt6-base=$(qt_version)")
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  echo "Configuring and building Qt for Windows into $prefix (${jobs} jobs)"
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix.toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${QT_OPTIONS[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log"; exit 1; }
  cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log"; exit 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    { tail -n 60 "$work/install.log"; exit 1; }
  # The licences the shipped DLLs come under, kept beside them: the source is removed below.
  mkdir -p "$prefix/licences"
  cp -r "$src/LICENSES" "$prefix/licences/"
  cp "$src/debian/copyright" "$prefix/licences/copyright"
  touch "$prefix/.complete"
  rm -rf "$work"
  # Older builds under other keys are of no further use.
  find "$cache" -mindepth 1 -maxdepth 1 -name 'qt-*' ! -name "$(basename "$prefix")*" \
    -exec rm -rf {} +
  echo "Qt for Windows: $prefix"
}

case "$stage" in
  qt|build|package|test|all) ;;
  *)
    echo "usage: windows.sh [qt|build|package|test|all]" >&2
    exit 2
    ;;
esac

version=$(sed -n 's/^project(tarvu VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
builddir=build-windows
zipname=tarvu-$version-win64
setupname=tarvu-$version-setup.exe

build_game() {
  TARVU_WINDOWS_QT=$(qt_prefix)
  export TARVU_WINDOWS_QT
  cmake --preset windows
  cmake --build "$builddir" -j"$jobs"
}

# The files a Windows program needs beside it: Qt's DLLs and the plugins the game uses, the MinGW
# runtime, Qt's own Japanese and English texts, the Japanese Gothic font for a Windows without
# one, and the licences of all of them.
deploy() {
  local dir=$1 qt f
  qt=$(qt_prefix)
  mkdir -p "$dir"/{platforms,styles,imageformats,translations,fonts,licences}
  cp "$builddir/game/tarvu.exe" "$dir/"
  cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$dir/"
  cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
  # The character's icon files.
  cp "$qt/plugins/imageformats/qico.dll" "$dir/imageformats/"
  for f in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$("$triplet-g++-posix" -print-file-name="$f")" "$dir/"
  done
  cp /usr/share/qt6/translations/qtbase_{ja,en}.qm "$dir/translations/"
  cp /usr/share/fonts/opentype/ipafont-gothic/ipag{,p}.ttf "$dir/fonts/"
  cp LICENSE "$dir/licences/tarvu.txt"
  cp -r "$qt/licences/LICENSES" "$dir/licences/qt"
  cp "$qt/licences/copyright" "$dir/licences/qt/copyright.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dir/licences/gcc-runtime.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$dir/licences/mingw-w64-runtime.txt"
  cp /usr/share/doc/fonts-ipafont-gothic/copyright "$dir/licences/ipafont.txt"
  "$triplet-strip" --strip-unneeded "$dir/tarvu.exe" "$dir"/*.dll "$dir"/*/*.dll
}

package() {
  local one="$builddir/$zipname" installed="$builddir/installed" list f d
  rm -rf "$one" "$installed" "$builddir/$zipname.zip" "$builddir/$setupname"
  # The one-folder game: the stages beside the program, so the player's files are kept there too.
  deploy "$one"
  cp "$builddir"/game/{tarvu.dat,beep.wav,tarvu.hlp,tarvu_en.hlp} "$one/"
  (cd "$builddir" && TZ=UTC zip -q -r -X "$zipname.zip" "$zipname")
  # The installed form: the shipped files in data\ beside the program, the player's in %APPDATA%.
  deploy "$installed"
  mkdir -p "$installed/data"
  cp "$builddir"/game/{tarvu.dat,beep.wav,tarvu.hlp,tarvu_en.hlp} "$installed/data/"
  # The uninstaller removes exactly these files and then the folders if they are empty.
  list="$builddir/uninstall-files.nsh"
  : >"$list"
  (cd "$installed" && find . -type f | sed 's|^\./||' | sort) | while read -r f; do
    printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}" >>"$list"
  done
  (cd "$installed" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}" >>"$list"
  done
  makensis -V2 -DVERSION="$version" -DGAMEDIR="$(realpath "$installed")" \
    -DFILELIST="$(realpath "$list")" -DOUTFILE="$(realpath "$builddir")/$setupname" \
    packaging/windows/tarvu.nsi
  echo "$builddir/$zipname.zip"
  echo "$builddir/$setupname"
}

# A Wine prefix of the run's own per locale: LANG decides the Windows locale and its ANSI code
# page (932 under ja_JP, 1252 under en_US). No Mono or Gecko prompt, no debug noise.
wine_environment() {
  local tag=$1 locale=$2 qt
  qt=$(qt_prefix)
  export WINEPREFIX="$root/$builddir/wine-$tag"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=$locale LC_ALL=$locale
  # The test programs find Qt's and MinGW's DLLs through Wine's search path.
  export WINEPATH="Z:${qt//\//\\}\\bin;Z:$(dirname "$("$triplet-g++-posix" -print-file-name=libstdc++-6.dll)" | tr / '\\');Z:\\usr\\$triplet\\lib"
  if [ ! -f "$WINEPREFIX/.tarvu-ready" ]; then
    rm -rf "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.tarvu-ready"
  fi
}

# The Qt Test programs under Wine, on a Japanese Windows (code page 932) and on an English one
# (code page 1252). Each program is told its platform on its command line (tests/CMakeLists.txt),
# since Wine hands it none of the QT_ variables, and each Wine run takes the locale of its prefix.
# tst_console starts tarvu.exe from cmd.exe in a console of its own and reads back what arrives.
#
# Programs left out under Wine, as an extended regular expression with the reason for each; none
# is left out today.
WINE_EXCLUDED=''

wine_tests() {
  local status=0 run tag locale page
  local -a exclude=()
  if [ -n "$WINE_EXCLUDED" ]; then
    exclude=(-E "$WINE_EXCLUDED")
  fi
  for run in "ja ja_JP.UTF-8 932" "en en_US.UTF-8 1252"; do
    read -r tag locale page <<<"$run"
    echo "== the test programs under Wine, $locale (code page $page)"
    if [ -n "$WINE_EXCLUDED" ]; then
      echo "   left out under Wine (see scripts/windows.sh): $WINE_EXCLUDED"
    fi
    (
      wine_environment "$tag" "$locale"
      # The console test's console is a window under Wine: an X server of the run's own, which
      # ends with it. The other programs draw offscreen.
      exec 3< <(exec Xvfb -displayfd 1 -nolisten tcp 2>/dev/null)
      xvfb=$!
      trap 'kill "$xvfb" 2>/dev/null || true' EXIT
      read -r display <&3
      export DISPLAY=":$display"
      rc=0
      ctest --test-dir "$builddir" --output-on-failure --no-tests=error -j"$jobs" -LE window \
        "${exclude[@]}" || rc=$?
      wineserver -k || true
      exit $rc
    ) || status=1
  done
  return $status
}

# The real-window test of the shipped zip and installer under Wine in Xvfb, against the Linux
# build's files for the same keys (build/game, which scripts/test.sh builds first).
window_test() {
  local unpacked="$builddir/unpacked" status=0
  if [ ! -x build/game/tarvu ]; then
    echo "the Linux build (build/game/tarvu) is needed to compare with: run scripts/setup.sh test" >&2
    return 1
  fi
  rm -rf "$unpacked"
  mkdir -p "$unpacked"
  (cd "$unpacked" && unzip -q "../$zipname.zip")
  for locale in ja_JP.UTF-8 en_US.UTF-8; do
    echo "== the Windows edition in a real window under Wine, $locale"
    TARVU_PROGRAM_DIR="$root/build/game" TARVU_WINDOWS_GAME="$root/$unpacked/$zipname" \
      TARVU_WINDOWS_SETUP="$root/$builddir/$setupname" TARVU_WINE_LANG=$locale \
      TARVU_SHOTS="$root/$builddir/shots" PYTHONPATH="$root/tests/support" PYTHONDONTWRITEBYTECODE=1 \
      python3 tests/windows/wine_window.py || status=1
  done
  return $status
}

install_packages
build_qt
[ "$stage" = qt ] && exit 0
build_game
[ "$stage" = build ] && exit 0
package
[ "$stage" = package ] && exit 0
status=0
wine_tests || status=1
window_test || status=1
exit $status
