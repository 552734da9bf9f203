# SPDX-License-Identifier: MIT
# Writes the Windows icon's picture: the swirl on a dark rounded plate, so
# that the white swirl stays visible on a light background (Explorer, the
# light taskbar) as on a dark one. The window's artwork keeps the bare swirl.
#   cmake -DSWIRL=app-swirl.svg -DOUT=plate.svg -P icon_plate.cmake
file(READ ${SWIRL} swirl)
# The swirl's own <svg> element, nested and inset within the plate.
string(REGEX MATCH "<svg[^>]*>" tag "${swirl}")
string(REGEX REPLACE " (width|height)=\"[^\"]*\"" "" inset "${tag}")
string(REPLACE "<svg " "<svg x=\"3\" y=\"1.5\" width=\"42\" height=\"42\" " inset "${inset}")
string(REPLACE "${tag}" "${inset}" swirl "${swirl}")
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">
  <rect x=\"0.5\" y=\"0.5\" width=\"47\" height=\"47\" rx=\"9\" fill=\"#141414\" stroke=\"#5a5a5a\" stroke-width=\"1\"/>
  ${swirl}</svg>
")
