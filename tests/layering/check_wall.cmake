# SPDX-License-Identifier: MIT
# One wall of tests/layering: builds PROBE in BUILD_DIR, a source whose one
# include is INCLUDE, compiled as LIBRARY compiles. VERDICT "allows": it must
# build. VERDICT "refuses": it must fail, and on INCLUDE itself: the header is
# not on the library's include path, or the Qt module check refuses it.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "^<(.*)>$" "\\1" header "${INCLUDE}")

if(VERDICT STREQUAL "allows")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} may include ${INCLUDE}, but the probe did not build:\n${out}")
  endif()
  message(STATUS "${LIBRARY} includes ${INCLUDE}")
  return()
endif()

if(code EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} included ${INCLUDE}: the wall is down")
endif()
string(FIND "${out}" "${header}: No such file or directory" missing)      # gcc
string(FIND "${out}" "'${header}' file not found" not_found)               # clang
string(FIND "${out}" "${INCLUDE} (Qt's" checked)                           # the Qt module check
if(missing EQUAL -1 AND not_found EQUAL -1 AND checked EQUAL -1)
  message(FATAL_ERROR "the probe of ${LIBRARY} with ${INCLUDE} failed, but not on that include:\n${out}")
endif()
message(STATUS "${LIBRARY} refuses ${INCLUDE}")
