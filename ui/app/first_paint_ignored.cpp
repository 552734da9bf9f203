// SPDX-License-Identifier: MIT
// The program's first frame in every build but the benchmarks': nothing to do.
#include "ui/app/first_paint_quit.h"

namespace Kelvaron {

void atFirstPaint(QWidget* /*window*/) { }

}  // namespace Kelvaron
