# SPDX-License-Identifier: MIT
# CMake toolchain file for Windows x64 programs built with Debian's MinGW-w64.
# Use with the prefix tools/windows/build-toolchain prints:
#   cmake -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<prefix> -DQT_HOST_PATH=/usr ...
# Qt's host tools (moc, rcc, uic) come from Debian's Linux Qt of the same version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix compilers: std::thread and std::mutex need the posix thread model
# (the -win32 ones lack them); their programs need libwinpthread-1.dll.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and packages only from the MinGW tree and the given
# prefixes, never the host's; programs only from the host. A prefix is a root
# of its own, or find_package would look for it under /usr/x86_64-w64-mingw32.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefixes' .pc files (SQLite, libsodium), so a
# missing Windows library fails the configure instead of finding the Linux one.
set(_kelvaron_pc_dirs "")
foreach(_kelvaron_prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND _kelvaron_pc_dirs "${_kelvaron_prefix}/lib/pkgconfig")
endforeach()
list(APPEND _kelvaron_pc_dirs /usr/x86_64-w64-mingw32/lib/pkgconfig)
string(REPLACE ";" ":" _kelvaron_pc_dirs "${_kelvaron_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_kelvaron_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
