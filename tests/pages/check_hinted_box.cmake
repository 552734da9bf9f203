# SPDX-License-Identifier: MIT
# One probe of hinted_box_probe.cpp: builds PROBE in BUILD_DIR, the probe
# compiled with NAME. VERDICT "allows": it must build. VERDICT "refuses": it
# must fail, and on the name itself, not on a broken probe.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)

if(VERDICT STREQUAL "allows")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "a leave handler may name ${NAME}, but the probe did not build:\n${out}")
  endif()
  message(STATUS "a leave handler names ${NAME}")
  return()
endif()

if(code EQUAL 0)
  message(FATAL_ERROR "a leave handler named ${NAME}, which is no hinted text box, and it compiled")
endif()
string(FIND "${out}" "noHintedTextBoxOfThatName" refused)
if(refused EQUAL -1)
  message(FATAL_ERROR "the probe with ${NAME} failed, but not on that name:\n${out}")
endif()
message(STATUS "a leave handler cannot name ${NAME}")
