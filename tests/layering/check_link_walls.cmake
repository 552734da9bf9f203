# SPDX-License-Identifier: MIT
# Builds the two probes of tests/layering in BUILD_DIR: the one with the link's
# headers must build; the one with a widget header must fail because the Qt
# Widgets headers are not on the link's include path.
function(build_probe target result output)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

build_probe(link_probe_link_headers code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the link's own headers did not compile as link/ compiles:\n${out}")
endif()

build_probe(link_probe_widget_header code out)
if(code EQUAL 0)
  message(FATAL_ERROR "a widget header compiled as part of link/: the link may depend on Qt Widgets again")
endif()
if(NOT out MATCHES "Q[A-Za-z]*: No such file or directory")
  message(FATAL_ERROR "the widget probe failed, but not for a missing Qt header:\n${out}")
endif()
message(STATUS "link/ compiles its own headers and refuses a widget header")
