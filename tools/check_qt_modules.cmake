# SPDX-License-Identifier: MIT
# The Qt module check of tools/walls.cmake: each file of FILES (one a line) may
# spell a Qt header with a module folder (<QtCore/QString>) only if that folder
# is on the include path of LIBRARY (INCLUDE_DIRS, one a line). Touches STAMP
# when every file passes.
file(STRINGS ${INCLUDE_DIRS} dirs)
file(STRINGS ${FILES} files)
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt[A-Za-z0-9]*/")
  foreach(include IN LISTS includes)
    string(REGEX MATCH "[<\"](Qt[A-Za-z0-9]*)/[^>\"]*[>\"]" header "${include}")
    set(module ${CMAKE_MATCH_1})
    set(linked ${dirs})
    list(FILTER linked INCLUDE REGEX "/${module}$")
    if(NOT linked)
      string(APPEND refused "${file}: ${header} (Qt's ${module}, which ${LIBRARY} does not link)\n")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "an include across a wall:\n${refused}")
endif()
file(TOUCH ${STAMP})
