# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (GCC, posix thread model, so that
# std::thread and std::mutex exist). Programs come from the host; libraries, headers and CMake
# packages only from the target's roots, so nothing of the Linux system leaks into the build.
# Built test programs run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVU_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVU_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVU_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVU_MINGW_TRIPLET}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TARVU_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TARVU_WINE NAMES wine wine64)
if(TARVU_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVU_WINE})
endif()
