# SPDX-License-Identifier: MIT
# kelvaron_install_compressed(TARGET name DESTINATION dir FILES file...)
# Installs each file compressed as <its name>.gz. gzip -n keeps no name or time
# stamp, so the same text always gives the same bytes (lintian checks for it).
# A file given by a relative path is read from the current source directory.
function(kelvaron_install_compressed)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DESTINATION" "FILES")
  set(compressed)
  foreach(file IN LISTS arg_FILES)
    get_filename_component(source ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(name ${file} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
    add_custom_command(OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND gzip -9nf ${copy}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND compressed ${copy}.gz)
  endforeach()
  add_custom_target(${arg_TARGET} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${arg_DESTINATION})
endfunction()
