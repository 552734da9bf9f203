# SPDX-License-Identifier: MIT
# The walls between the libraries, kept by the build: a library includes only
# its own headers and those of the libraries it links.

# kelvaron_library_walls(<target>): <target>'s include path and its Qt check.
# Each header listed among the target's sources gets a link in a folder of the
# target's own, <build>/include/<target>/, under its path in the source tree
# ("ui/look/style.h"). That folder is the target's include path, passed on to
# whoever links it; the source root is on no one's. A header of a library not
# linked is not there to find, so an include across a wall does not compile,
# and a header left out of its target's sources is found by no one.
function(kelvaron_library_walls target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Links of headers since dropped from the target must not linger.
  file(REMOVE_RECURSE ${root})
  get_target_property(base ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND files ${path})
    if(path MATCHES "\\.h$")
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE spelling)
      cmake_path(GET spelling PARENT_PATH folder)
      file(MAKE_DIRECTORY ${root}/${folder})
      file(CREATE_LINK ${path} ${root}/${spelling} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  kelvaron_qt_module_check(${target} ${target} ${files})
endfunction()

# kelvaron_qt_module_check(<target> <library> <file>...): a build step of
# <target> that refuses, in the files, a Qt header spelled with a module folder
# (<QtWidgets/QWidget>) that is not on <library>'s include path. The walls of
# the include path cannot stop that spelling: Qt Core puts the folder above
# its modules on every Qt user's path, so it would compile wherever <QString>
# does. The module folders on the path are those of the modules linked.
function(kelvaron_qt_module_check target library)
  set(walls ${CMAKE_BINARY_DIR}/walls)
  set(dirs ${walls}/${library}.include_dirs)
  get_property(generated GLOBAL PROPERTY kelvaron_walls_include_dirs)
  if(NOT library IN_LIST generated)
    file(GENERATE OUTPUT ${dirs}
      CONTENT "$<JOIN:$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>,\n>\n")
    set_property(GLOBAL APPEND PROPERTY kelvaron_walls_include_dirs ${library})
  endif()
  set(files ${walls}/${target}.files)
  list(JOIN ARGN "\n" listed)
  file(CONFIGURE OUTPUT ${files} CONTENT "${listed}\n")
  set(stamp ${walls}/${target}.checked)
  set(script ${PROJECT_SOURCE_DIR}/tools/check_qt_modules.cmake)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} -DINCLUDE_DIRS=${dirs} -DFILES=${files}
      -DSTAMP=${stamp} -P ${script}
    DEPENDS ${ARGN} ${dirs} ${files} ${script}
    COMMENT "Checking the Qt modules that ${target} includes"
    VERBATIM)
  add_custom_target(${target}_qt_modules DEPENDS ${stamp})
  add_dependencies(${target} ${target}_qt_modules)
endfunction()
