// SPDX-License-Identifier: MIT
// The main window's size in design units: the frame's, and what the start-up
// fits to the screen (ui/look/design_units.h).
#pragma once

#include <QSize>

namespace Kelvaron {

inline constexpr QSize designWindowSize{910, 808};

}  // namespace Kelvaron
