// Benchmark builds (KELVARON_QUIT_AT_FIRST_PAINT): the program quits as soon as
// the main window has painted its first frame, so start-up can be timed.
#pragma once

class QWidget;

namespace Kelvaron {

void quitAfterFirstPaint(QWidget *window);

}  // namespace Kelvaron
