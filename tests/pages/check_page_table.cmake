# SPDX-License-Identifier: MIT
# One probe of page_table_probe.cpp: builds PROBE in BUILD_DIR, the probe
# compiled with TABLE. Without ROW it must build. With ROW and PROBLEM it
# must fail, and its message must name that row and that problem.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)

if(NOT ROW)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the rows of ${TABLE} hold, but the probe did not build:\n${out}")
  endif()
  message(STATUS "the rows of ${TABLE} compile")
  return()
endif()

if(code EQUAL 0)
  message(FATAL_ERROR "the rows of ${TABLE} have a slip (${ROW} ${PROBLEM}), and they compiled")
endif()
foreach(part "pageTableSlip" "{\"${ROW}\"}" "{\"${PROBLEM}\"}")
  string(FIND "${out}" "${part}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the rows of ${TABLE} failed to build, but the message does not name ${part}:\n${out}")
  endif()
endforeach()
message(STATUS "the rows of ${TABLE} fail to build: ${ROW} ${PROBLEM}")
