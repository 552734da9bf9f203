# SPDX-License-Identifier: MIT
# Debian's hardening, as dpkg-buildflags gives it with hardening=+all: the
# stack protector, _FORTIFY_SOURCE=2, format checks, relocations read-only
# and bound at start (relro, now) and a position-independent program (the
# compiler's default on Debian).
# On unless a build says otherwise: the sanitizer builds (tools/test's
# build-asan, tools/fuzz) turn it off, since the fortified functions check
# before AddressSanitizer can see the access. The Windows build is no Debian
# program: its linker takes none of the ELF options (-z relro, -z now), and
# MinGW's GCC 12 fails on stack-clash protection with Windows' unwinding;
# there binutils' defaults give the PE program ASLR and DEP.
if(WIN32)
  set(hardening_default OFF)
else()
  set(hardening_default ON)
endif()
option(KELVARON_DEBIAN_HARDENING "Compile and link with Debian's hardening flags (dpkg-buildflags)"
  ${hardening_default})
if(NOT KELVARON_DEBIAN_HARDENING)
  return()
endif()

find_program(KELVARON_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KELVARON_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags (package dpkg-dev) is missing: install it, "
    "or configure with -DKELVARON_DEBIAN_HARDENING=OFF for a build without Debian's hardening")
endif()

# One of dpkg-buildflags' lists, as CMake list. The build type keeps its own
# optimisation and debug level, so -O and -g are left out; so are the
# reproducible-build path maps, which would point the debugger at "." instead
# of this source tree.
function(kelvaron_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
      "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
      ${KELVARON_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O|g)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

kelvaron_dpkg_buildflags(CFLAGS kelvaron_cflags)
kelvaron_dpkg_buildflags(CXXFLAGS kelvaron_cxxflags)
kelvaron_dpkg_buildflags(CPPFLAGS kelvaron_cppflags)
kelvaron_dpkg_buildflags(LDFLAGS kelvaron_ldflags)

# Debian 12's dpkg-buildflags predates the stack clash probes that later
# versions add with hardening=+all: a frame larger than a page touches each
# page in turn, so it cannot jump over the guard page below the stack.
# (Their control-flow marks, -fcf-protection, would do nothing here: the
# linker marks a program only when every object is marked, and Debian 12's C
# start files are not.)
foreach(list kelvaron_cflags kelvaron_cxxflags)
  if(NOT "-fstack-clash-protection" IN_LIST ${list})
    list(APPEND ${list} -fstack-clash-protection)
  endif()
endforeach()

foreach(flag IN LISTS kelvaron_cflags)
  add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
endforeach()
foreach(flag IN LISTS kelvaron_cxxflags)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
endforeach()
# _FORTIFY_SOURCE works only on optimised code (glibc warns without -O).
foreach(flag IN LISTS kelvaron_cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(${kelvaron_ldflags})
list(JOIN kelvaron_cxxflags " " kelvaron_shown)
list(JOIN kelvaron_cppflags " " kelvaron_shown_cpp)
list(JOIN kelvaron_ldflags " " kelvaron_shown_ld)
message(STATUS "Debian hardening: ${kelvaron_shown_cpp} ${kelvaron_shown} ${kelvaron_shown_ld}")
